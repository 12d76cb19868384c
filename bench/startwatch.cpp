// Starts a program on the current X display and times it to its main window:
// the first window mapped at least W x H pixels. Every smaller window mapped
// before it (splash, start-up messages) gets a Return key, as a user would
// press one. Prints "<milliseconds> <VmRSS kB>" of that moment, then ends
// the program. Usage: startwatch [-a MS] [-c COMMAND] W H program [args...]
//   -a MS       also the resident set MS milliseconds after the main window
//               mapped (fonts, speech and whatever else the program does once
//               shown, run meanwhile), printed as a third number
//   -c COMMAND  then runs COMMAND (sh -c; LEXOR_WINDOW holds the main
//               window's id) and waits for the next window of at least
//               W x H, smaller ones again getting a Return; prints the
//               milliseconds from COMMAND to that window and the resident
//               set when it mapped, and with -a, MS milliseconds after
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long residentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

void sendReturn(xcb_connection_t* c, xcb_window_t root, xcb_window_t w) {
  for (std::uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
    xcb_key_press_event_t e{};
    e.response_type = type;
    e.detail = 36;  // Return on the usual keymap; any key leaves the splash
    e.time = XCB_CURRENT_TIME;
    e.root = root;
    e.event = w;
    e.child = XCB_NONE;
    e.same_screen = 1;
    xcb_send_event(c, 1, w, type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                   reinterpret_cast<const char*>(&e));
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
  }
  xcb_flush(c);
}

}  // namespace

namespace {

// Waits for the first window of at least minW x minH mapped other than
// `except`, giving smaller ones a Return; nothing when the program ended.
std::optional<xcb_window_t> waitForWindow(xcb_connection_t* c, xcb_window_t root, pid_t pid, int minW, int minH,
                                          xcb_window_t except) {
  while (xcb_generic_event_t* ev = xcb_wait_for_event(c)) {
    const std::uint8_t type = ev->response_type & 0x7F;
    if (type == XCB_MAP_NOTIFY) {
      const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(ev);
      const xcb_window_t w = m->window;
      xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
      const bool large = g && g->width >= minW && g->height >= minH;
      std::free(g);
      std::free(ev);
      if (large && w != except) return w;
      if (!large) sendReturn(c, root, w);
    } else {
      std::free(ev);
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return std::nullopt;
  }
  return std::nullopt;
}

// Lets MS milliseconds pass while the program runs on (its events are
// drained, so that it is never held up by a full connection).
void settle(xcb_connection_t* c, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) > 0)
      while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) std::free(ev);
  }
}

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  int afterMs = -1;
  const char* command = nullptr;
  int at = 1;
  for (; at + 1 < argc && argv[at][0] == '-'; at += 2) {
    if (std::strcmp(argv[at], "-a") == 0) afterMs = std::atoi(argv[at + 1]);
    else if (std::strcmp(argv[at], "-c") == 0) command = argv[at + 1];
    else break;
  }
  if (argc - at < 3) {
    std::fprintf(stderr, "usage: startwatch [-a MS] [-c COMMAND] W H program [args...]\n");
    return 2;
  }
  const int minW = std::atoi(argv[at]), minH = std::atoi(argv[at + 1]);
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);

  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[at + 2], argv + at + 2);
    _exit(127);
  }
  int rc = 1;
  auto finish = [&] {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    xcb_disconnect(c);
    return rc;
  };
  const std::optional<xcb_window_t> main = waitForWindow(c, root, pid, minW, minH, XCB_NONE);
  if (!main) {
    std::fprintf(stderr, "the program ended before its main window\n");
    return finish();
  }
  std::printf("%.1f %ld", msSince(t0), residentKb(pid));
  std::fflush(stdout);
  if (afterMs >= 0) {
    settle(c, afterMs);
    std::printf(" %ld", residentKb(pid));
  }
  if (command) {
    setenv("LEXOR_WINDOW", std::to_string(*main).c_str(), 1);
    const auto t1 = std::chrono::steady_clock::now();
    if (std::system(command) != 0) {
      std::fprintf(stderr, "the command failed\n");
      std::printf("\n");
      return finish();
    }
    if (!waitForWindow(c, root, pid, minW, minH, *main)) {
      std::fprintf(stderr, "the program ended before the command's window\n");
      std::printf("\n");
      return finish();
    }
    std::printf(" %.1f %ld", msSince(t1), residentKb(pid));
    if (afterMs >= 0) {
      settle(c, afterMs);
      std::printf(" %ld", residentKb(pid));
    }
  }
  std::printf("\n");
  std::fflush(stdout);
  rc = 0;
  return finish();
}
