// Whether an X display answers at all, asked with a time limit before the
// library opens it: Xlib waits without one, so a server that takes the
// connection and never answers (stopped, or stuck) would hold the start
// for ever, where a refused connection fails at once.
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "../WsInternal.h"

namespace ws {

namespace {

long long nowMs() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

// Milliseconds left until `end`, never below zero.
int left(long long end) {
  long long l = end - nowMs();
  return l > 0 ? (int)l : 0;
}

// Connects without waiting longer than the deadline; -1 on failure.
int connectBy(int family, const sockaddr *address, socklen_t length, long long end) {
  int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (connect(fd, address, length) == 0) return fd;
  struct pollfd p = {fd, POLLOUT, 0};
  int error = 0;
  socklen_t size = sizeof error;
  if (errno == EINPROGRESS && poll(&p, 1, left(end)) == 1 &&
      getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
    return fd;
  close(fd);
  return -1;
}

int connectLocal(int number, long long end) {
  // The abstract name first, as Xlib does, then the socket file.
  for (bool abstract : {true, false}) {
    sockaddr_un a;
    memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    int n = snprintf(a.sun_path + abstract, sizeof a.sun_path - 1, "/tmp/.X11-unix/X%d", number);
    int fd = connectBy(AF_UNIX, (sockaddr *)&a, (socklen_t)(offsetof(sockaddr_un, sun_path) + abstract + n), end);
    if (fd >= 0) return fd;
  }
  return -1;
}

int connectTcp(const std::string &host, int number, long long end) {
  addrinfo hints, *found = nullptr;
  memset(&hints, 0, sizeof hints);
  hints.ai_socktype = SOCK_STREAM;
  if (getaddrinfo(host.c_str(), std::to_string(6000 + number).c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  for (addrinfo *a = found; a && fd < 0; a = a->ai_next) fd = connectBy(a->ai_family, a->ai_addr, a->ai_addrlen, end);
  freeaddrinfo(found);
  return fd;
}

}  // namespace

bool x11DisplayAnswers(const char *name, int limitMs) {
  if (!name || !name[0]) return true;
  std::string s = name;
  size_t colon = s.rfind(':');
  if (colon == std::string::npos || colon + 1 >= s.size() || !isdigit((unsigned char)s[colon + 1])) return true;
  std::string host = s.substr(0, colon);
  int number = atoi(s.c_str() + colon + 1);
  long long end = nowMs() + limitMs;
  int fd = host.empty() || host == "unix" ? connectLocal(number, end) : connectTcp(host, number, end);
  // Refused or unreachable: the library says so at once, and so do we.
  if (fd < 0) return true;
  // The connection setup without authorisation: any reply, a refusal too,
  // is an answer.
  const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  bool answered = true;
  if (write(fd, setup, sizeof setup) == (ssize_t)sizeof setup) {
    struct pollfd p = {fd, POLLIN, 0};
    answered = poll(&p, 1, left(end)) == 1;
  }
  close(fd);
  return answered;
}

}  // namespace ws
