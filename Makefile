# The front door: `make` builds build/lotfuss, `make run` starts it, `make test` runs every test,
# `make install PREFIX=...` installs the program and its manual page, `make package` makes the
# Debian package and the Windows zip.
# `make windows` cross-compiles build-windows/lotfuss.exe (MinGW-w64); `make windows-test` builds
# the Windows program with its tests in build-windows-tests and runs them under Wine.
BUILD := build
PREFIX ?= /usr/local
WINDOWS_TOOLCHAIN := -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release

.PHONY: all run test install package clean windows windows-test

all: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j2

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

run: all
	./$(BUILD)/lotfuss

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j2

# DESTDIR, if set, is put before PREFIX, as usual.
install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

# The release packages, into this folder: the Debian package of $(BUILD)/lotfuss and the zip of
# build-windows/lotfuss.exe.
package: all windows
	cd $(BUILD) && cpack
	cd build-windows && cpack

windows: build-windows/CMakeCache.txt
	cmake --build build-windows --target lotfuss -j2

build-windows/CMakeCache.txt:
	cmake -S . -B build-windows $(WINDOWS_TOOLCHAIN) -DLOTFUSS_TESTS=OFF

windows-test: build-windows-tests/CMakeCache.txt
	cmake --build build-windows-tests -j2
	bash tests/start_wine.sh
	ctest --test-dir build-windows-tests --output-on-failure -j2

build-windows-tests/CMakeCache.txt:
	cmake -S . -B build-windows-tests $(WINDOWS_TOOLCHAIN)

clean:
	rm -rf $(BUILD)
