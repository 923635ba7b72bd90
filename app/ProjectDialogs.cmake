# The project save-as, colour-from-picture and title font dialogs.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Test)
add_library(tovarel_app_dialogs STATIC ${CMAKE_CURRENT_LIST_DIR}/PickPictureView.cpp ${CMAKE_CURRENT_LIST_DIR}/PickColor.cpp
            ${CMAKE_CURRENT_LIST_DIR}/TovSetFont.cpp ${CMAKE_CURRENT_LIST_DIR}/TovSaveAs.cpp
            ${CMAKE_CURRENT_LIST_DIR}/ProjectCommands.cpp)
target_include_directories(tovarel_app_dialogs PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/MyLib)
target_link_libraries(tovarel_app_dialogs PUBLIC tovarel_app_core tovarel_controls Qt6::Widgets)

tovarel_add_test(app_dialogs_tests LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/dialogs/ProjectDialogsTest.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/tests/dialogs/ProjectCommandsTest.cpp
                 ${CMAKE_SOURCE_DIR}/platform/vcl/tests/GuiMain.cpp LIBS tovarel_app_dialogs Qt6::Test)
tovarel_add_test(app_dialogs_xvfb_tests LABEL gui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/dialogs/DialogShotsTest.cpp
                 ${CMAKE_SOURCE_DIR}/platform/vcl/tests/GuiMain.cpp LIBS tovarel_app_dialogs Qt6::Test ENV QT_QPA_PLATFORM=xcb)
