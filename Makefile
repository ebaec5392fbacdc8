# The front door: `make` builds build/lotfuss, `make run` starts it, `make test` runs every test,
# `make install PREFIX=...` installs the program and its manual page, `make package` makes a .deb.
BUILD := build
PREFIX ?= /usr/local

.PHONY: all run test install package clean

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

package: all
	cd $(BUILD) && cpack

clean:
	rm -rf $(BUILD)
