# The two commands of the README: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
DEMO       ?= $(BUILD)/demo
# CI builds the tests in Release with the benchmarks (BUILD_TYPE=Release BENCH=ON), so that one
# build also shows GCC's -O3 warnings.
BUILD_TYPE ?= RelWithDebInfo
BENCH      ?= OFF
CONFIGURE  = cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

.PHONY: deps deps-test deps-arm64 build build-run build-asan run test test-realtime test-arm64 test-arm64-tours package package-arm64 bench fuzz install clean

# The run-time set: what building and running blimz and blimztool need.
deps:
	bash scripts/install-deps.sh run

# The test set: the run-time set and the test libraries, clang and its tools.
deps-test:
	bash scripts/install-deps.sh test

# Everything configured in $(BUILD), with whatever options it was configured with.
build:
	$(CONFIGURE) -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

# Only the program and its tool. A fresh build directory is configured without the tests,
# so it needs no test libraries; one that `make test` configured keeps its options.
build-run: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || $(CONFIGURE) -B $(BUILD) -DBLIMZ_BUILD_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target blimz blimztool

build-asan: deps-test
	$(CONFIGURE) -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBLIMZ_SANITIZE=ON -DBLIMZ_BUILD_TESTS=ON -DBLIMZ_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The demo data set is made again whenever the generator is newer than it; the player's
# user.cfg (written by the options and name entry) survives that.
$(DEMO)/.made: build-run
	@if [ ! -f $@ ] || [ $(BUILD)/tools/blimztool -nt $@ ]; then \
	  rm -f $(BUILD)/user.cfg.kept; \
	  if [ -f $(DEMO)/user.cfg ]; then cp -p $(DEMO)/user.cfg $(BUILD)/user.cfg.kept; fi; \
	  rm -rf $(DEMO) && $(BUILD)/tools/blimztool mkdemo $(DEMO) && touch $@ && \
	  if [ -f $(BUILD)/user.cfg.kept ]; then mv $(BUILD)/user.cfg.kept $(DEMO)/user.cfg; fi; fi

run: build-run $(DEMO)/.made
	$(BUILD)/blimz --game-dir $(DEMO) $(ARGS)

test: deps-test build-asan
	$(CONFIGURE) -B $(BUILD) -DBLIMZ_BUILD_TESTS=ON -DBLIMZ_WERROR=ON -DBLIMZ_BUILD_BENCH=$(BENCH)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE realtime
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -LE realtime

# The minute-long realtime checks that `make test` leaves out (ctest label `realtime`).
test-realtime: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L realtime

bench: deps-test
	$(CONFIGURE) -B $(BUILD) -DBLIMZ_BUILD_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target blimz_bench
	$(BUILD)/blimz_bench

# Every fuzz target of fuzz/ under libFuzzer (clang), FUZZ_SECONDS each, in its own build
# (-O1: quicker to build, as quick to run); the normal build's blimztool makes the seeds.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps-test build-run
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DBLIMZ_BUILD_FUZZ=ON \
	  -DBLIMZ_BUILD_TESTS=OFF -DBLIMZ_BUILD_TOOLS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target blimz_fuzz
	scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(BUILD)/tools/blimztool

# The programs, manual pages, desktop entry, icons, demo set and README under PREFIX
# (DESTDIR stages), each built first.
PREFIX ?= /usr/local
install: build-run
	cmake --build $(BUILD) -j $(JOBS) --target blimz_installed
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

# arm64: cross-built with Debian's toolchain against the arm64 packages unpacked into
# $(ARM64_BUILD)/sysroot, run here under qemu. test-arm64 runs the unit tests there, then the
# tours of tests/tours/ with both builds, which must agree (scripts/arch-tours.sh);
# test-arm64-tours builds only the programs and runs the tours (what CI runs).
ARM64_BUILD ?= build-arm64
ARM64_RUN    = QEMU_LD_PREFIX=$(CURDIR)/$(ARM64_BUILD)/sysroot/root
# Left out under qemu, which runs the machine several times slower than real time: these
# check realtime pacing against the host clock, in a window.
ARM64_REALTIME_TESTS = ^WindowSession\.|^WindowKeys\.DeliveredAtTheirOwnMachineTime$$|PresenterDouble\.
deps-arm64:
	bash scripts/install-deps.sh arm64

$(ARM64_BUILD)/build.ninja: deps-arm64
	bash scripts/arm64-sysroot.sh $(ARM64_BUILD)/sysroot
	$(CONFIGURE) -B $(ARM64_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
	  -DBLIMZ_BUILD_TESTS=ON -DBLIMZ_WERROR=ON

test-arm64: build-run $(ARM64_BUILD)/build.ninja
	$(ARM64_RUN) cmake --build $(ARM64_BUILD) -j $(JOBS)
	cd $(ARM64_BUILD) && $(ARM64_RUN) ctest --output-on-failure -j $(JOBS) -LE realtime -E '$(ARM64_REALTIME_TESTS)'
	$(ARM64_RUN) bash scripts/arch-tours.sh $(BUILD) $(ARM64_BUILD)

test-arm64-tours: build-run $(ARM64_BUILD)/build.ninja
	$(ARM64_RUN) cmake --build $(ARM64_BUILD) -j $(JOBS) --target blimz blimztool
	$(ARM64_RUN) bash scripts/arch-tours.sh $(BUILD) $(ARM64_BUILD)

# The .deb (CPack, dependencies from dpkg-shlibdeps) and the relocatable tarball
# blimz-VERSION-linux-ARCH.tar.gz of $(BUILD), in $(BUILD)/packages; package-arm64 makes the
# same of the arm64 cross build in $(ARM64_BUILD)/packages.
package: build-run
	cmake --build $(BUILD) -j $(JOBS) --target blimz blimztool blimz_icons
	cd $(BUILD) && cpack -B packages
	bash scripts/make-tarball.sh $(BUILD) $(BUILD)/packages

package-arm64: $(ARM64_BUILD)/build.ninja
	$(ARM64_RUN) cmake --build $(ARM64_BUILD) -j $(JOBS) --target blimz blimztool blimz_icons
	cd $(ARM64_BUILD) && $(ARM64_RUN) cpack -B packages
	bash scripts/make-tarball.sh $(ARM64_BUILD) $(ARM64_BUILD)/packages

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(ARM64_BUILD)
