#pragma once
// Driving a window of another process on the X server as its user would: the input focus, key
// strokes and clicks sent through the XTest extension, and the window manager's close request.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "platform/vcl/tests/xvfb/RealX.h"

namespace apptest {

class TXInput {
public:
    TXInput() : FConn(xcb_connect(nullptr, nullptr)) {}
    ~TXInput() { xcb_disconnect(FConn); }
    TXInput(const TXInput&) = delete;
    TXInput& operator=(const TXInput&) = delete;

    bool Connected() const { return xcb_connection_has_error(FConn) == 0; }

    // The window's client area on the root window: its origin and size.
    bool Geometry(unsigned long long window, int& x, int& y, int& w, int& h) {
        const auto id = static_cast<xcb_window_t>(window);
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
            xcb_get_geometry_reply(FConn, xcb_get_geometry(FConn, id), nullptr), &std::free);
        if (!g) return false;
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> t(
            xcb_translate_coordinates_reply(FConn, xcb_translate_coordinates(FConn, id, g->root, 0, 0), nullptr),
            &std::free);
        if (!t) return false;
        x = t->dst_x;
        y = t->dst_y;
        w = g->width;
        h = g->height;
        return true;
    }

    // The keyboard focus to the window (there is no window manager to give it).
    void Focus(unsigned long long window) {
        xcb_set_input_focus(FConn, XCB_INPUT_FOCUS_POINTER_ROOT, static_cast<xcb_window_t>(window), XCB_CURRENT_TIME);
        Flush();
    }

    // A left click at a point of the root window.
    void Click(int x, int y) {
        MoveTo(x, y);
        Press();
        Release();
    }

    // The pointer to a point of the root window, and the left button pressed and released where
    // the pointer is: a drag is a press, moves and a release.
    void MoveTo(int x, int y) {
        xcb_test_fake_input(FConn, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root(), int16_t(x), int16_t(y), 0);
        Flush();
    }
    void Press() {
        xcb_test_fake_input(FConn, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        Flush();
    }
    void Release() {
        xcb_test_fake_input(FConn, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        Flush();
    }

    // Keys pressed in order and released in reverse order (a short cut: Control_L, then the key);
    // keysyms as in X11/keysymdef.h. False when a key is not on the keyboard.
    bool Keys(std::initializer_list<uint32_t> keysyms) {
        uint8_t codes[8];
        size_t n = 0;
        for (uint32_t sym : keysyms) {
            if (n == sizeof codes || (codes[n] = KeyCode(sym)) == 0) return false;
            ++n;
        }
        for (size_t i = 0; i < n; ++i)
            xcb_test_fake_input(FConn, XCB_KEY_PRESS, codes[i], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        Flush();
        for (size_t i = n; i-- > 0;)
            xcb_test_fake_input(FConn, XCB_KEY_RELEASE, codes[i], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        Flush();
        return true;
    }

    // The window manager's close request to the window.
    void Close(unsigned long long window) {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = static_cast<xcb_window_t>(window);
        e.type = Atom("WM_PROTOCOLS");
        e.data.data32[0] = Atom("WM_DELETE_WINDOW");
        e.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(FConn, 0, e.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
        Flush();
    }

    static constexpr uint32_t XK_Control_L = 0xFFE3;
    static constexpr uint32_t XK_Return = 0xFF0D;

private:
    void Flush() {
        // Each event reaches the server before the next: the program sees them as typed.
        std::free(xcb_get_input_focus_reply(FConn, xcb_get_input_focus(FConn), nullptr));
        realx::Pause(30);
    }
    xcb_window_t Root() { return xcb_setup_roots_iterator(xcb_get_setup(FConn)).data->root; }
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(FConn, xcb_intern_atom(FConn, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    uint8_t KeyCode(uint32_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(FConn);
        const uint8_t first = setup->min_keycode;
        const int count = setup->max_keycode - first + 1;
        std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
            xcb_get_keyboard_mapping_reply(FConn, xcb_get_keyboard_mapping(FConn, first, uint8_t(count)), nullptr),
            &std::free);
        if (!map) return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
        for (int k = 0; k < count; ++k)
            for (int i = 0; i < map->keysyms_per_keycode; ++i)
                if (syms[k * map->keysyms_per_keycode + i] == keysym) return uint8_t(first + k);
        return 0;
    }
    xcb_connection_t* FConn;
};

}  // namespace apptest
