# Thin wrapper around CMake. `make run` runs natjoin on the shipped example,
# `make test` builds and runs every test.
BUILD ?= build
JOBS ?= 2
PREFIX ?= /usr/local

.PHONY: all build run test sanitize install clean bench

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd examples && ../$(BUILD)/natjoin < /dev/null

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DNATJOIN_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) build-asan

# Benchmarks against sqlite3, DuckDB and sort + join (installs what it needs).
RUNS ?= 5
bench: build
	python3 bench/run_bench.py $(BUILD)/natjoin $(BUILD)/gen_workload --runs $(RUNS) $(if $(ONLY),--only $(ONLY)) $(if $(RESULTS),--results $(RESULTS))
