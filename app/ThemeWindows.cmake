# The theme maker and the theme regeneration windows are part of tovarel_app (app/*.cpp).
# A real X server: the movie plays in the browser view and its snapshot is taken.
tovarel_add_test(theme_window_tests LABEL gui
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/themes/ThemeWindowsTest.cpp
                         ${CMAKE_SOURCE_DIR}/gallery/tests/GalleryFixtures.cpp
                 LIBS tovarel_app Qt6::Test REAL_X TIMEOUT 180)
