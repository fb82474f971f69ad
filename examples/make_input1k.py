#!/usr/bin/env python3
"""Writes input1k_eredeti.txt: employees, departments and projects, about 1,000
rows in all, joined as join(Dolgozo, Osztaly, Projekt). Deterministic: running
it again gives the same file.

usage: python3 make_input1k.py [output path]
"""
import random
import sys

CSALADNEVEK = ["Kovacs", "Szabo", "Toth", "Nagy", "Horvath", "Varga", "Kiss", "Molnar",
               "Nemeth", "Farkas", "Balogh", "Papp", "Lakatos", "Takacs", "Juhasz", "Meszaros"]
UTONEVEK = ["Anna", "Bence", "Csilla", "Daniel", "Eszter", "Ferenc", "Gabor", "Hajnalka",
            "Istvan", "Judit", "Kata", "Laszlo", "Marton", "Noemi", "Peter", "Reka", "Zoltan"]
VAROSOK = ["Budapest", "Debrecen", "Szeged", "Pecs", "Gyor", "Miskolc", "Eger", "Sopron"]
OSZTALYOK = ["Penzugy es szamvitel", "Informatika", "Ertekesites, export", "Beszerzes",
             "Minosegbiztositas", "Logisztika", "Marketing, PR", "Jog es megfeleles",
             "Kutatas es fejlesztes", "Ugyfelszolgalat"]
PROJEKTTIPUSOK = ["Uj raktar", "Rendszercsere", "Partnerprogram", "Auditfelkeszules",
                  "Honlapmegujitas", "Kepzes, mentoralas"]


def main():
    cel = sys.argv[1] if len(sys.argv) > 1 else "input1k_eredeti.txt"
    rng = random.Random(1000)
    sorok = ["join(Dolgozo, Osztaly, Projekt)", ""]

    sorok.append("Dolgozo(id int, nev char(40), osztaly int, fizetes int)")
    for i in range(1, 801):
        nev = f"{rng.choice(CSALADNEVEK)}, {rng.choice(UTONEVEK)}"
        sorok.append(f"{i}, '{nev}', {rng.randint(1, 40)}, {rng.randrange(350, 1500, 5)}000")
    sorok.append("")

    sorok.append("Osztaly(osztaly int, megnevezes char(40), varos char(20))")
    for o in range(1, 41):
        sorok.append(f"{o}, '{OSZTALYOK[o % len(OSZTALYOK)]} {o}', '{rng.choice(VAROSOK)}'")
    sorok.append("")

    sorok.append("Projekt(projekt int, osztaly int, cim char(60), koltseg int)")
    for p in range(1, 161):
        cim = f"{rng.choice(PROJEKTTIPUSOK)}, {rng.choice(VAROSOK)} {2025 + p % 3}"
        sorok.append(f"{p}, {rng.randint(1, 40)}, '{cim}', {rng.randrange(5, 500)}00000")

    with open(cel, "w", newline="\n") as f:
        f.write("\n".join(sorok) + "\n")


if __name__ == "__main__":
    main()
