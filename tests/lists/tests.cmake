# The triangle stripper on its own: it needs no context, so its file is built into a program of
# its own and driven with vertices that the tests make up.
quirndal_unit_program(NAME test_lists_stripper LABEL ${label} TESTS stripper
  UNITS lists/triangle_stripper.cpp)
