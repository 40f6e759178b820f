# The two commands of the project: `make play` runs the game, `make test` runs every test.
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: play test deps build bench clean

play: build
	./$(BUILD)/apps/patrol-sim demo

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/patrol-bench

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD)
