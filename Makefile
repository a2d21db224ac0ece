# A thin layer over the CMake presets.
.PHONY: run test build package clean

BUILD := build/default

build:
	@./scripts/deps.sh build
	cmake --preset default
	cmake --build --preset default -j

run: build
	cd "$(CURDIR)" && exec $(BUILD)/velmor

test:
	@./scripts/deps.sh test
	cmake --preset default
	cmake --build --preset default -j
	ctest --preset default

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf build
