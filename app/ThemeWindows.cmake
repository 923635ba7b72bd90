# The theme maker and the theme regeneration windows.
find_package(Qt6 REQUIRED COMPONENTS Core Widgets Test)
add_library(tovarel_theme_windows STATIC ${CMAKE_CURRENT_LIST_DIR}/TovTheme.cpp ${CMAKE_CURRENT_LIST_DIR}/TovTheme.h
            ${CMAKE_CURRENT_LIST_DIR}/MyDebug.cpp ${CMAKE_CURRENT_LIST_DIR}/MyDebug.h
            ${CMAKE_CURRENT_LIST_DIR}/FormControls.h)
target_include_directories(tovarel_theme_windows PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/MyLib)
target_link_libraries(tovarel_theme_windows PUBLIC tovarel_app_core tovarel_controls tovarel_vcl tovarel_web)

# A real X server: the movie plays in the browser view and its snapshot is taken.
tovarel_add_test(theme_window_tests LABEL gui
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/gui/ThemeWindowsTest.cpp
                         ${CMAKE_SOURCE_DIR}/gallery/tests/GalleryFixtures.cpp
                 LIBS tovarel_theme_windows Qt6::Test ENV TOVAREL_TEST_QPA=xcb TIMEOUT 180)
