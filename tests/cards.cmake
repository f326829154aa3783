# The deeds and documents card screens, driven through their controls, their
# files read back byte by byte; the dialogs the three card screens open.
fascivo_add_test(test_atti_altri SOURCES test_atti_altri.cpp GUI)
