# Thin wrapper around CMake. `make run` runs natjoin on the shipped example,
# `make test` builds and runs every test. `make run` and `make install`
# configure without the tests, so only `make build` and `make test` need
# GoogleTest. CMAKE_ARGS goes to every configure of $(BUILD).
BUILD ?= build
# Parallel jobs of the build and the tests: every processor by default.
JOBS ?= $(shell nproc 2> /dev/null || echo 2)
PREFIX ?= /usr/local
CMAKE_ARGS ?=

.PHONY: all build run test sanitize install clean bench bench-corners bench-big fuzz fuzz-build test-32 windows test-windows

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DNATJOIN_TESTS=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

run:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DNATJOIN_TESTS=OFF $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target natjoin
	cd examples && ../$(BUILD)/natjoin < /dev/null

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DNATJOIN_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

install:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DNATJOIN_TESTS=OFF $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target natjoin
	cmake --install $(BUILD) --prefix $(PREFIX)

# The whole suite built for 32-bit Linux (g++-multilib; GoogleTest built from source).
test-32:
	bash .ci/i386-exec.sh
	cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i686.toolchain.cmake \
		-DNATJOIN_GTEST_FROM_SOURCE=ON -DCMAKE_BUILD_TYPE=Release
	cmake --build build-i686 -j $(JOBS)
	cd build-i686 && ctest --output-on-failure -j $(JOBS)

# natjoin.exe for 32-bit Windows (MinGW-w64, statically linked).
windows:
	cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw.toolchain.cmake -DMINGW_ARCH=i686 \
		-DNATJOIN_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
	cmake --build build-windows -j $(JOBS)

# The end-to-end cases against the Windows build under Wine.
test-windows:
	bash .ci/windows.sh

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-i686 build-windows build-windows64

# Benchmarks against sqlite3, DuckDB and sort + join (installs what it needs);
# BEFORE=path/to/natjoin also times an earlier binary in the same run.
RUNS ?= 5
bench: build
	cmake --build $(BUILD) -j $(JOBS) --target gen_workload
	python3 bench/run_bench.py $(BUILD)/natjoin $(BUILD)/gen_workload --runs $(RUNS) $(if $(ONLY),--only $(ONLY)) $(if $(RESULTS),--results $(RESULTS)) $(if $(BEFORE),--before $(BEFORE))

# The inputs whose cost once grew faster than their size, at N and 2N.
bench-corners:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS) --target natjoin colliding_names
	python3 bench/corners.py $(BUILD)/natjoin --runs 3 $(if $(ONLY),--only $(ONLY))

# Large inputs (0.5 to 4 GB, 1:1 and 1:n), every output checked byte for byte,
# with DuckDB at 1 GB and runs under a 512 MiB memory cgroup and a 256 MiB budget;
# SIZES=500,1000 SHAPES=1to1 to run fewer; NATJOIN32=build-i686/natjoin also
# joins the largest 1:n input with the 32-bit build; BEFORE=path/to/natjoin also times an
# earlier binary on each input. Writes bench/RESULTS-big.md.
SIZES ?= 500,1000,2000,4000
SHAPES ?= 1to1,1ton
bench-big:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS) --target natjoin big_workload
	python3 bench/run_big.py $(BUILD)/natjoin $(BUILD)/big_workload --sizes $(SIZES) --shapes $(SHAPES) --results bench/RESULTS-big.md \
		$(if $(NATJOIN32),--natjoin32 $(NATJOIN32)) $(if $(BEFORE),--before $(BEFORE))

# The fuzzer: FUZZ_SECONDS of new inputs (kept in fuzz/corpus-run/), then a
# replay of the committed seeds and regressions.
FUZZ_SECONDS ?= 60
fuzz-build:
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNATJOIN_FUZZ=ON -DNATJOIN_TESTS=OFF
	cmake --build build-fuzz -j $(JOBS) --target natjoin_fuzz

fuzz: fuzz-build
	mkdir -p fuzz/corpus-run
	build-fuzz/natjoin_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=20 -rss_limit_mb=4096 \
		-dict=fuzz/natjoin.dict -print_final_stats=1 fuzz/corpus-run fuzz/corpus
	build-fuzz/natjoin_fuzz -runs=0 -timeout=20 fuzz/corpus fuzz/regressions
