// The stand-in of the web service keeps its port to itself: a server that
// asks to share it (SO_REUSEPORT, as the HTTP library's servers do by
// default) is refused, so requests never go to another server at random.

#include "web_service_fake.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace corvano::office::testing {
namespace {

TEST(FakeServiceTest, SharesItsPortWithNoOtherServer) {
  FakeService service;
  const std::string base = service.base();
  const int port = std::stoi(base.substr(base.rfind(':') + 1));

  const int other = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(other, 0);
  int yes = 1;
  ASSERT_EQ(::setsockopt(other, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes), 0);
  ASSERT_EQ(::setsockopt(other, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes), 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int bound = ::bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address);
  const int error = errno;
  ::close(other);
  EXPECT_EQ(bound, -1);
  EXPECT_EQ(error, EADDRINUSE);
}

}  // namespace
}  // namespace corvano::office::testing
