# The two commands of the README: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
DEMO       ?= $(BUILD)/demo

.PHONY: deps build build-asan run test bench fuzz install clean

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBLIMZ_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The demo data set is made again whenever the generator is newer than it; the player's
# user.cfg (written by the options and name entry) survives that.
$(DEMO)/.made: build
	@if [ -x $(BUILD)/tools/blimztool ]; then \
	  if [ ! -f $@ ] || [ $(BUILD)/tools/blimztool -nt $@ ]; then \
	    rm -f $(BUILD)/user.cfg.kept; \
	    if [ -f $(DEMO)/user.cfg ]; then cp -p $(DEMO)/user.cfg $(BUILD)/user.cfg.kept; fi; \
	    rm -rf $(DEMO) && $(BUILD)/tools/blimztool mkdemo $(DEMO) && touch $@ && \
	    if [ -f $(BUILD)/user.cfg.kept ]; then mv $(BUILD)/user.cfg.kept $(DEMO)/user.cfg; fi; fi; \
	else mkdir -p $(DEMO); fi

run: build $(DEMO)/.made
	$(BUILD)/blimz --game-dir $(DEMO) $(ARGS)

test: build build-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/blimz_bench

# The user.cfg item reader under libFuzzer (clang); FUZZ_SECONDS bounds the run.
FUZZ_SECONDS ?= 60
fuzz:
	mkdir -p $(BUILD)/fuzz/corpus
	clang++ -std=c++20 -g -O1 -Isrc -fsanitize=fuzzer,address,undefined \
	  fuzz/user_config_items_fuzz.cpp src/settings/config_items.cpp src/settings/sequential_input.cpp \
	  src/common/error_code.cpp -o $(BUILD)/fuzz/user_config_items_fuzz
	$(BUILD)/fuzz/user_config_items_fuzz -max_total_time=$(FUZZ_SECONDS) $(BUILD)/fuzz/corpus fuzz/seeds

# The programs, manual pages, desktop entry, icons and README under PREFIX (DESTDIR stages).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
