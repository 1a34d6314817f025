# The two commands of the README:
#   make run    set up, build and start the game in a window
#   make test   set up, build and run every test
# ARGS passes options to the program, e.g. make run ARGS="--device android".
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup configure build run test bench clean

all: build

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > $(BUILD).configure.log 2>&1 || (cat $(BUILD).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/bin/marbek $(ARGS)

test: build
	cd $(BUILD) && ctest -j$(JOBS) --output-on-failure --timeout 300

bench: build
	@for b in $(BUILD)/bench/*; do [ -f "$$b" ] && [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(BUILD).configure.log
