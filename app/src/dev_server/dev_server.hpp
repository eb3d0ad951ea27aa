#pragma once
// corvano-dev-server: the page in an ordinary browser. It opens the office on
// a data folder and answers, on 127.0.0.1 only:
//
//   POST /api/<command>   body: the arguments as JSON (empty: {})
//                         200 with the answer, 400 with {"error": text}
//   POST /files/<name>    stores the body in the files folder and answers
//                         {"path", "url"}; the name is one plain file name
//   GET  /files/<name>    a stored (or written) file
//   GET  /...             the embedded page
//
// It is a development tool and the door for scripted checks of the office;
// it is never installed with the program. Requests must name a loopback host
// and, when they carry an Origin, come from a loopback origin, so that no web
// site open in the same browser can reach the office through it.

#include <filesystem>
#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace corvano::office {
class Office;
}

namespace corvano::app {

// True for a file name the files folder accepts: not empty, at most 255
// bytes of UTF-8, no "/", "\\" or zero byte, not starting with ".".
bool plain_file_name(std::string_view name);

// Installs the routes on a server. `files` is the folder of uploaded and
// written files (created when missing).
void install_dev_routes(httplib::Server& server, office::Office& office, const std::filesystem::path& files);

// Binds the server to 127.0.0.1:`port` (0: a free port the system picks) as
// the only server there, and answers the port. The socket may take over a
// port that an earlier run left waiting to close (SO_REUSEADDR), but never
// shares a port another server listens on (no SO_REUSEPORT, which the HTTP
// library sets by default and under which the system would split the
// requests between both): that fails with "cannot listen on 127.0.0.1:<port>:
// the port is in use".
int bind_dev_server(httplib::Server& server, int port);

}  // namespace corvano::app
