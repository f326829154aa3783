fascivo_add_test(test_checkers SOURCES test_checkers.cpp LIBS fascivo_core)
fascivo_add_test(test_tools SOURCES test_tools.cpp GUI)
