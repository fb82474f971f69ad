// Natural join of CSV tables with DuckDB: node duckdb_join.mjs OUT.csv A.csv B.csv ...
// Every column is read as text, as natjoin compares texts. DUCKDB_THREADS sets
// how many threads DuckDB may use (its default: one per core).
import { DuckDBInstance } from '@duckdb/node-api';
import path from 'node:path';

const [out, ...tables] = process.argv.slice(2);
const instance = await DuckDBInstance.create(':memory:');
const con = await instance.connect();
if (process.env.DUCKDB_THREADS) await con.run(`SET threads = ${Number(process.env.DUCKDB_THREADS)}`);
const names = [];
for (const file of tables) {
    const name = path.basename(file, '.csv').split('.').pop();
    names.push(name);
    await con.run(`CREATE TABLE "${name}" AS SELECT * FROM read_csv('${file}', header = true, all_varchar = true)`);
}
// DuckDB refuses a natural join without common columns; that join is the cross product.
const copy = (op) => `COPY (SELECT * FROM ${names.map((n) => `"${n}"`).join(op)}) TO '${out}' (HEADER false)`;
try {
    await con.run(copy(' NATURAL JOIN '));
} catch (e) {
    if (!String(e).includes('CROSS JOIN')) throw e;
    await con.run(copy(' CROSS JOIN '));
}
