# Compiler settings shared by every tree. Both builds must emit the same words, so contraction and
# fast-math stay off everywhere.
set(QUIRNDAL_WARNINGS -Wall -Wextra -Werror)
set(QUIRNDAL_FLOAT_FLAGS -ffp-contract=off -fno-fast-math)

# Windows callers align the stack to 4 bytes only; code on either side of the DLL boundary must
# not assume more.
if(QUIRNDAL_BUILD STREQUAL "dll" OR QUIRNDAL_BUILD STREQUAL "sim32")
  set(QUIRNDAL_ABI_FLAGS -mincoming-stack-boundary=2)
else()
  set(QUIRNDAL_ABI_FLAGS)
endif()

if(QUIRNDAL_SANITIZE)
  set(QUIRNDAL_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
                               -fno-omit-frame-pointer)
else()
  set(QUIRNDAL_SANITIZER_FLAGS)
endif()

# Flags of the driver itself: no exceptions, no RTTI, no runtime start-up code.
set(QUIRNDAL_DRIVER_FLAGS ${QUIRNDAL_WARNINGS} ${QUIRNDAL_FLOAT_FLAGS} ${QUIRNDAL_ABI_FLAGS}
    -fno-exceptions -fno-rtti -fno-threadsafe-statics -fvisibility=hidden)
if(QUIRNDAL_BUILD STREQUAL "dll")
  list(APPEND QUIRNDAL_DRIVER_FLAGS -march=i586 -mtune=pentiumpro -fno-asynchronous-unwind-tables
       -fno-stack-protector -fno-stack-check -mno-stack-arg-probe)
endif()

# Flags of the simulated machine, the tests and the examples.
set(QUIRNDAL_HOST_FLAGS ${QUIRNDAL_WARNINGS} ${QUIRNDAL_FLOAT_FLAGS} ${QUIRNDAL_ABI_FLAGS})
