# The two commands of the README:
#   make run    set up, build and start the game in a window
#   make test   set up, build and run every test
#   make sanitize  build every test in $(SAN_BUILD) under ASan, LeakSanitizer
#                  and UBSan (clang: with the fuzz targets) and run them all;
#                  any report fails the run
#   make tsan      build the test programs that start threads in $(TSAN_BUILD)
#                  under ThreadSanitizer (clang) and run them; any report fails
# ARGS passes options to the program, e.g. make run ARGS="--device android".
# WERROR=ON turns compiler warnings into errors (CI does).
BUILD ?= build
JOBS ?= $(shell nproc)
SAN_BUILD ?= build-san
WERROR ?= OFF
SAN_CXX ?= $(shell command -v clang++ || command -v g++)
TSAN_BUILD ?= build-tsan
TSAN_CXX ?= $(shell command -v clang++ || command -v g++)
# Ninja, where installed, compiles the sources of every library and test
# program at once; Make's generator finishes each library before it starts on
# the sources of what uses it, and the layers make a long chain of those.
# A build folder keeps the generator it was first configured with.
GENERATOR ?= $(if $(shell command -v ninja),Ninja)
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(GENERATOR),-G "$(GENERATOR)"))
# The test programs whose code starts threads: the workers and the loop, the
# writer, the picture cache and network decodes, sound and fonts, the
# background parses of the services, and the real program's window runs and
# tours (which build the program itself under ThreadSanitizer too).
TSAN_TESTS = rt_system_tests rt_io_tests rt_media_tests services_misc_tests window_tests tour_tests
TSAN_LABELS = ^($(shell echo $(TSAN_TESTS) | tr ' ' '|'))$$
# Any report ends the program with a failing status; the suppressions cover
# only what system libraries do on their own threads.
TSAN_ENV = TSAN_OPTIONS=halt_on_error=1:exitcode=66:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/sanitizers/tsan.supp
# Tests whose sanitizer reports are known and still open (each with its reason
# in the file); they run in `make test` all the same.
SAN_OPEN = $(shell grep -v -e '^\s*\#' -e '^\s*$$' tests/sanitizers/open-reports.txt | paste -sd'|')
SAN_SKIP = $(if $(SAN_OPEN),-E '^($(SAN_OPEN))$$')
# Any report ends the program with a failing status, so that CTest sees it;
# the build runs the art generator, so it runs under the same options.
SAN_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: all setup setup-sanitize configure build run test sanitize tsan bench clean

all: build

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) $(call generator,$(BUILD)) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARBEK_WERROR=$(WERROR) > $(BUILD).configure.log 2>&1 || (cat $(BUILD).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/bin/marbek $(ARGS)

test: build
	cd $(BUILD) && ctest -j$(JOBS) --output-on-failure --timeout 300

# clang is installed only here: a plain build and test need none of it.
setup-sanitize:
	@bash scripts/setup sanitize

sanitize: setup-sanitize
	@cmake -S . -B $(SAN_BUILD) $(call generator,$(SAN_BUILD)) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(SAN_CXX) -DMARBEK_SANITIZE=ON -DMARBEK_WERROR=$(WERROR) > $(SAN_BUILD).configure.log 2>&1 || (cat $(SAN_BUILD).configure.log; exit 1)
	@$(SAN_ENV) cmake --build $(SAN_BUILD) -j$(JOBS)
	cd $(SAN_BUILD) && $(SAN_ENV) ctest -j$(JOBS) --output-on-failure --timeout 600 $(SAN_SKIP)

tsan: setup-sanitize
	@cmake -S . -B $(TSAN_BUILD) $(call generator,$(TSAN_BUILD)) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(TSAN_CXX) -DMARBEK_TSAN=ON -DMARBEK_WERROR=$(WERROR) > $(TSAN_BUILD).configure.log 2>&1 || (cat $(TSAN_BUILD).configure.log; exit 1)
	@$(TSAN_ENV) cmake --build $(TSAN_BUILD) -j$(JOBS) --target $(TSAN_TESTS)
	cd $(TSAN_BUILD) && $(TSAN_ENV) ctest -j$(JOBS) --output-on-failure --timeout 600 -L '$(TSAN_LABELS)'

bench: build
	@for b in $(BUILD)/bench/*; do [ -f "$$b" ] && [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(BUILD).configure.log $(SAN_BUILD) $(SAN_BUILD).configure.log $(TSAN_BUILD) $(TSAN_BUILD).configure.log
