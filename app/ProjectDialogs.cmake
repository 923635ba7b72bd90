# Screenshots of the colour-from-picture and title font dialogs, in a real X window when there is one.
tovarel_add_test(app_dialog_shots_tests LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/dialogshots/DialogShotsTest.cpp
                 LIBS tovarel_app Qt6::Test REAL_X)
# The colour dialog shows its picture in the program's picture view.
target_link_libraries(tovarel_app PUBLIC tovarel_pictureview)
