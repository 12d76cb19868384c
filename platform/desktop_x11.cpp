// The X11 desktop: its own xcb connection, so it works whatever Qt platform
// plugin draws the windows (a window id from QWidget::winId() under xcb is an
// X window of the same server).
#include "desktop.h"

#include <QSocketNotifier>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>

namespace lexor {
namespace {

// Keysyms of the four hot keys. keysymOf maps the engine's key codes to them and returns 0 for any
// other code; keycodeOf turns 0 into keycode 0, which grabHotKeys reports as held.
constexpr std::uint32_t kKeysymPause = 0xff13;
constexpr std::uint32_t kKeysymF11 = 0xffc8;
constexpr std::uint32_t kKeysymLeft = 0xff51;
constexpr std::uint32_t kKeysymRight = 0xff53;
constexpr std::uint32_t kKeysymNumLock = 0xff7f;

std::uint32_t keysymOf(int virtualKey) {
  switch (virtualKey) {
    case 19: return kKeysymPause;
    case 122: return kKeysymF11;
    case 37: return kKeysymLeft;
    case 39: return kKeysymRight;
    default: return 0;
  }
}

// Keeps a cache of interned atoms, the keyboard map that is reloaded on each grab, every grab made
// (so each can be ungrabbed with its exact modifiers), a keycode-to-key-code table and a socket
// notifier. The notifier drains the connection's events into m_onKey.
class X11Desktop final : public IDesktop {
 public:
  // The bar uses the connection's first screen; its root window receives the grabs and the state
  // messages.
  explicit X11Desktop(xcb_connection_t* c) : m_c(c) {
    m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  }
  // Ungrabs and drops the notifier before disconnecting, because the notifier watches the
  // connection's file descriptor.
  ~X11Desktop() override {
    releaseHotKeys();
    m_notifier.reset();
    xcb_disconnect(m_c);
  }

  bool canDock() const override { return true; }
  QString reason() const override { return {}; }

  WorkArea workArea() override {
    const xcb_atom_t area = atom("_NET_WORKAREA");
    std::uint32_t desk = 0;
    // _NET_WORKAREA holds four values per desktop. For desktop 1 at least eight are needed, and
    // values 4..7 are read as x, y, width, height. cardinals asks for at most 64 values, so
    // desktops past the sixteenth fall back to the whole screen.
    if (auto cur = cardinals(m_root->root, atom("_NET_CURRENT_DESKTOP")); !cur.empty()) desk = cur[0];
    auto v = cardinals(m_root->root, area);
    if (v.size() >= 4 * (desk + 1)) {
      const std::uint32_t* a = v.data() + 4 * desk;
      return {int(a[0]), int(a[1]), int(a[0] + a[2]), int(a[1] + a[3])};
    }
    return {0, 0, m_root->width_in_pixels, m_root->height_in_pixels};
  }

  QSize screenSize() override { return {m_root->width_in_pixels, m_root->height_in_pixels}; }

  // Sets the window type and hints as properties; the header asks for this before the window is
  // shown. The states are appended, so states already on the window stay.
  void setDockType(std::uintptr_t window, bool dock) override {
    const xcb_atom_t type = atom(dock ? "_NET_WM_WINDOW_TYPE_DOCK" : "_NET_WM_WINDOW_TYPE_NORMAL");
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, xcb_window_t(window), atom("_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &type);
    // No decorations: _MOTIF_WM_HINTS with the decorations flag and none set.
    const std::uint32_t motif[5] = {2, 0, 0, 0, 0};
    const xcb_atom_t motifAtom = atom("_MOTIF_WM_HINTS");
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, xcb_window_t(window), motifAtom, motifAtom, 32, 5, motif);
    // An unmapped window carries its states itself.
    const xcb_atom_t states[2] = {atom("_NET_WM_STATE_SKIP_TASKBAR"), atom("_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(m_c, XCB_PROP_MODE_APPEND, xcb_window_t(window), atom("_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, 2, states);
    xcb_flush(m_c);
  }

  bool setStrut(std::uintptr_t window, const std::vector<std::uint32_t>& strut) override {
    // _NET_WM_STRUT_PARTIAL has exactly twelve values; any other length is refused before anything
    // is sent.
    if (strut.size() != 12) return false;
    // A checked request: check() waits for the server, so the result tells whether the partial
    // strut was accepted. The older property's outcome is not part of the result.
    auto ck = xcb_change_property_checked(m_c, XCB_PROP_MODE_REPLACE, xcb_window_t(window),
                                          atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                                          strut.data());
    const bool ok = check(ck);
    // Window managers that only know the older property read its first four.
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, xcb_window_t(window), atom("_NET_WM_STRUT"),
                        XCB_ATOM_CARDINAL, 32, 4, strut.data());
    xcb_flush(m_c);
    return ok;
  }

  // Deletes both properties that setStrut writes, so no window manager keeps either.
  void clearStrut(std::uintptr_t window) override {
    xcb_delete_property(m_c, xcb_window_t(window), atom("_NET_WM_STRUT_PARTIAL"));
    xcb_delete_property(m_c, xcb_window_t(window), atom("_NET_WM_STRUT"));
    xcb_flush(m_c);
  }

  void setAbove(std::uintptr_t window, bool above) override {
    // Action 1 adds the state and 0 removes it. A second atom of 0 means only one state changes.
    sendState(window, above ? 1 : 0, atom("_NET_WM_STATE_ABOVE"), 0);
  }

  void setSkipTaskbar(std::uintptr_t window) override {
    sendState(window, 1, atom("_NET_WM_STATE_SKIP_TASKBAR"), atom("_NET_WM_STATE_SKIP_PAGER"));
  }

  QStringList grabHotKeys(std::function<void(const HotKeyEvent&)> onKey) override {
    // Releasing first keeps repeated calls from piling up grabs. The keyboard map is reloaded
    // because keycodes depend on the current layout.
    releaseHotKeys();
    m_onKey = std::move(onKey);
    loadKeyboard();
    QStringList held;
    for (const HotKeySpec& k : barHotKeys()) {
      const xcb_keycode_t code = keycodeOf(keysymOf(k.virtualKey));
      if (code == 0) {
        held << QString::fromLatin1(k.name);
        continue;
      }
      std::uint16_t mods = (k.ctrl ? XCB_MOD_MASK_CONTROL : 0) | (k.alt ? XCB_MOD_MASK_1 : 0);
      bool refused = false;
      // Each key is grabbed once per lock variant: 2 variants, or 4 when NumLock sits on a
      // modifier, so the key works whatever lock is on. If any variant is refused, the key is
      // reported held and is left out of m_keys. Its accepted variants still go into m_grabs and
      // are ungrabbed later.
      for (std::uint16_t extra : lockVariants()) {
        auto ck = xcb_grab_key_checked(m_c, 1, m_root->root, mods | extra, code, XCB_GRAB_MODE_ASYNC,
                                       XCB_GRAB_MODE_ASYNC);
        if (check(ck))
          m_grabs.push_back({code, std::uint16_t(mods | extra)});
        else
          refused = true;
      }
      if (refused)
        held << QString::fromLatin1(k.name);
      else
        m_keys[code] = k.virtualKey;
    }
    xcb_flush(m_c);
    // One notifier per grab session; releaseHotKeys resets it, so the next grab makes a new one.
    if (!m_notifier) {
      m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_c), QSocketNotifier::Read);
      // The lambda captures this. The notifier is owned by this object and reset before it goes,
      // so the lambda never outlives it.
      QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { pump(); });
    }
    return held;
  }

  void releaseHotKeys() override {
    for (const auto& g : m_grabs) xcb_ungrab_key(m_c, g.code, m_root->root, g.mods);
    m_grabs.clear();
    m_keys.clear();
    m_onKey = nullptr;
    // No notifier outlives the keys (this object may live until the process ends).
    m_notifier.reset();
    xcb_flush(m_c);
  }

 private:
  struct Grab {
    xcb_keycode_t code;
    std::uint16_t mods;
  };

  // Costs one round trip per new name. A failed intern is cached as XCB_ATOM_NONE and never asked
  // for again.
  xcb_atom_t atom(const char* name) {
    auto it = m_atoms.find(name);
    if (it != m_atoms.end()) return it->second;
    auto* r = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    m_atoms[name] = a;
    return a;
  }

  std::vector<std::uint32_t> cardinals(xcb_window_t w, xcb_atom_t prop) {
    std::vector<std::uint32_t> out;
    // Requests only CARDINAL values of format 32, at most 64 of them; the value length is in
    // bytes, hence the division by 4. Anything else yields an empty vector.
    auto* r = xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, prop, XCB_ATOM_CARDINAL, 0, 64), nullptr);
    if (r && r->format == 32) {
      auto* v = static_cast<std::uint32_t*>(xcb_get_property_value(r));
      out.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return out;
  }

  // Waits until the server has handled the request; an error reply is freed and only its presence
  // counts.
  bool check(xcb_void_cookie_t ck) {
    xcb_generic_error_t* e = xcb_request_check(m_c, ck);
    std::free(e);
    return e == nullptr;
  }

  // A _NET_WM_STATE client message sent to the root with the substructure masks, so the window
  // manager receives it and changes the state of the mapped window. The fourth value of 1 marks it
  // as an ordinary application's request.
  void sendState(std::uintptr_t window, std::uint32_t action, xcb_atom_t a1, xcb_atom_t a2) {
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = xcb_window_t(window);
    ev.type = atom("_NET_WM_STATE");
    ev.data.data32[0] = action;
    ev.data.data32[1] = a1;
    ev.data.data32[2] = a2;
    ev.data.data32[3] = 1;
    xcb_send_event(m_c, 0, m_root->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(m_c);
  }

  // m_map is flat, holding m_perCode keysyms per keycode starting at m_minCode. The NumLock bit is
  // found by searching the eight modifier rows for NumLock's keycode, so m_map must be filled
  // first. Example: NumLock's keycode in row 4 gives m_numLock 0x10.
  void loadKeyboard() {
    const xcb_setup_t* setup = xcb_get_setup(m_c);
    m_minCode = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    m_map.clear();
    m_perCode = 0;
    auto* r = xcb_get_keyboard_mapping_reply(
        m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, std::uint8_t(count)), nullptr);
    if (r) {
      m_perCode = r->keysyms_per_keycode;
      auto* syms = xcb_get_keyboard_mapping_keysyms(r);
      m_map.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(r));
      std::free(r);
    }
    m_numLock = 0;
    const xcb_keycode_t num = keycodeOf(kKeysymNumLock);
    auto* m = xcb_get_modifier_mapping_reply(m_c, xcb_get_modifier_mapping(m_c), nullptr);
    if (m && num) {
      const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(m);
      for (int mod = 0; mod < 8; ++mod)
        for (int i = 0; i < m->keycodes_per_modifier; ++i)
          if (codes[mod * m->keycodes_per_modifier + i] == num) m_numLock = std::uint16_t(1u << mod);
    }
    std::free(m);
  }

  // The first match wins. Example: m_perCode 4, m_minCode 8 and a match at index 42 give keycode 8
  // + 42 / 4 = 18. It returns 0 when no map was loaded.
  xcb_keycode_t keycodeOf(std::uint32_t keysym) const {
    if (m_perCode == 0 || keysym == 0) return 0;
    for (std::size_t i = 0; i < m_map.size(); ++i)
      if (m_map[i] == keysym) return xcb_keycode_t(m_minCode + i / m_perCode);
    return 0;
  }

  std::vector<std::uint16_t> lockVariants() const {
    std::vector<std::uint16_t> v = {0, XCB_MOD_MASK_LOCK};
    if (m_numLock) {
      v.push_back(m_numLock);
      v.push_back(std::uint16_t(m_numLock | XCB_MOD_MASK_LOCK));
    }
    return v;
  }

  // The notifier fires once per readable socket, so every queued event is drained. Masking with
  // 0x7f clears the bit that marks sent events. Events are matched by keycode alone; Ctrl and Alt
  // are read from the event's state. The callback is copied first so that it stays alive even if
  // it resets m_onKey.
  void pump() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
      const std::uint8_t type = e->response_type & 0x7f;
      if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
        auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
        auto it = m_keys.find(k->detail);
        if (it != m_keys.end() && m_onKey) {
          HotKeyEvent ev;
          ev.virtualKey = it->second;
          ev.down = type == XCB_KEY_PRESS;
          ev.ctrl = (k->state & XCB_MOD_MASK_CONTROL) != 0;
          ev.alt = (k->state & XCB_MOD_MASK_1) != 0;
          auto cb = m_onKey;
          cb(ev);
        }
      }
      std::free(e);
    }
  }

  xcb_connection_t* m_c;
  xcb_screen_t* m_root = nullptr;
  std::map<std::string, xcb_atom_t> m_atoms;
  std::vector<xcb_keysym_t> m_map;
  int m_perCode = 0;
  int m_minCode = 0;
  std::uint16_t m_numLock = 0;
  std::vector<Grab> m_grabs;
  // Holds only keys whose every variant was grabbed; pump ignores any keycode missing from it.
  std::map<xcb_keycode_t, int> m_keys;
  std::function<void(const HotKeyEvent&)> m_onKey;
  std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace

// An empty display passes null to xcb_connect, which then uses $DISPLAY. A connection that reports
// an error is closed, and null is returned; desktop() then falls back to FloatingDesktop.
std::shared_ptr<IDesktop> makeX11Desktop(const QString& display) {
  const QByteArray name = display.toLocal8Bit();
  xcb_connection_t* c = xcb_connect(display.isEmpty() ? nullptr : name.constData(), nullptr);
  if (!c || xcb_connection_has_error(c)) {
    if (c) xcb_disconnect(c);
    return nullptr;
  }
  return std::make_shared<X11Desktop>(c);
}

}  // namespace lexor
