// Typesetting print data into PDF through the print helper.
//
// Design notes: the print helper's lifecycle. One helper process per office
// process, held in `helper()` under its mutex; every rule below is kept by
// the function named.
//
//  1. Nothing runs until the first print: `render_pdf` finds no helper and
//     `start_helper` spawns "node <helper.js>" (`print_helper_script`) with
//     one end of a socket pair as its standard input and output; standard
//     error stays the office's. The helper loads its fonts once and then
//     writes a ready line; `start_helper` waits for it (`kStartSeconds`).
//  2. A print is one exchange (`exchange_print`) under the mutex, so prints
//     take turns: one request out (a head line with the sizes of the files,
//     then their bytes), one answer line back, then the PDF's bytes. The
//     mutex is held only around the exchange; the show's lock is not held
//     at all (the print command released it before rendering).
//  3. An answer with "ok" false is the engine's failure (diagnostics or the
//     export's messages): the helper is still sound and stays.
//  4. Any failure of the exchange itself (the helper gone, a broken pipe, an
//     answer that is not the protocol, no answer within `kPrintSeconds`)
//     means the helper cannot be trusted: `stop_helper` kills it, reaps it
//     and forgets it. A helper that had already served a print is retried
//     once with a fresh one (it may have died between prints); a fresh
//     helper that fails answers "the print helper stopped: ..." and the next
//     print starts another.
//  5. When the office process ends, the socket closes, the helper reads the
//     end of its input and exits; the kernel reaps it with its parent.

#include "corvano/typeset/render.hpp"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>

#include "corvano/base/failure.hpp"
#include "corvano/typeset/base64.hpp"
#include "templates.hpp"

extern char** environ;

namespace corvano::typeset {

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kStartSeconds = 60;
constexpr int kPrintSeconds = 120;
constexpr int kSocketBufferBytes = 8 << 20;

// The exchange with the helper broke: the helper is stopped.
class HelperLost : public base::Failure {
 public:
  using Failure::Failure;
};

struct Helper {
  std::mutex mutex;
  pid_t pid = -1;
  int fd = -1;
  bool served = false;  // has answered at least one print
  std::string buffer;   // bytes read past the last line
};

Helper& helper() {
  static Helper instance;
  return instance;
}

void stop_helper(Helper& h) {
  if (h.fd >= 0) ::close(h.fd);
  if (h.pid > 0) {
    ::kill(h.pid, SIGKILL);
    while (::waitpid(h.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  h.fd = -1;
  h.pid = -1;
  h.served = false;
  h.buffer.clear();
}

int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void wait_for(const Helper& h, short events, Clock::time_point deadline) {
  pollfd fd{.fd = h.fd, .events = events, .revents = 0};
  for (;;) {
    const int ready = ::poll(&fd, 1, remaining_ms(deadline));
    if (ready > 0) return;
    if (ready == 0) throw HelperLost("the print helper did not answer in time");
    if (errno != EINTR) throw HelperLost(base::fill("the print helper: {}", std::strerror(errno)));
  }
}

// Reads more bytes into the buffer; the end of the stream is the helper gone.
void read_more(Helper& h, Clock::time_point deadline) {
  wait_for(h, POLLIN, deadline);
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(h.fd, chunk, sizeof chunk);
    if (n > 0) {
      h.buffer.append(chunk, static_cast<std::size_t>(n));
      return;
    }
    if (n == 0) throw HelperLost("the print helper stopped");
    if (errno != EINTR) throw HelperLost(base::fill("the print helper: {}", std::strerror(errno)));
  }
}

json read_answer_line(Helper& h, Clock::time_point deadline) {
  std::size_t newline;
  while ((newline = h.buffer.find('\n')) == std::string::npos) read_more(h, deadline);
  const std::string line = h.buffer.substr(0, newline);
  h.buffer.erase(0, newline + 1);
  json answer = json::parse(line, nullptr, false);
  if (!answer.is_object() || !answer.value("ok", json()).is_boolean()) {
    throw HelperLost("the print helper gave an unreadable answer");
  }
  return answer;
}

// The next `size` bytes: what the buffer holds, then the rest read straight
// into place (a PDF of many pages is large; it is not copied on its way).
std::string read_bytes(Helper& h, std::size_t size, Clock::time_point deadline) {
  std::string bytes;
  const std::size_t held = std::min(size, h.buffer.size());
  bytes.reserve(size);
  bytes.assign(h.buffer, 0, held);
  h.buffer.erase(0, held);
  bytes.resize(size);
  std::size_t filled = held;
  while (filled < size) {
    wait_for(h, POLLIN, deadline);
    const ssize_t n = ::read(h.fd, bytes.data() + filled, size - filled);
    if (n > 0) {
      filled += static_cast<std::size_t>(n);
    } else if (n == 0) {
      throw HelperLost("the print helper stopped");
    } else if (errno != EINTR && errno != EAGAIN) {
      throw HelperLost(base::fill("the print helper: {}", std::strerror(errno)));
    }
  }
  return bytes;
}

void send_all(Helper& h, std::string_view bytes, Clock::time_point deadline) {
  while (!bytes.empty()) {
    wait_for(h, POLLOUT, deadline);
    const ssize_t n = ::send(h.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      throw HelperLost("the print helper stopped");
    }
  }
}

void start_helper(Helper& h) {
  const std::string script = print_helper_script();
  std::error_code error;
  if (!std::filesystem::exists(script, error))
    base::fail("the print helper is missing: {}", script);
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    base::fail("the print helper cannot start: {}", std::strerror(errno));
  }
  // A request (the data of a long list) and a PDF of many pages each fit
  // in the socket at once: neither side waits for the other to read a part
  // before it can write the rest. The system caps what it grants; a smaller
  // buffer only costs more turns.
  for (const int end : ends) {
    const int bytes = kSocketBufferBytes;
    ::setsockopt(end, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  std::string program = "node";
  std::string script_arg = script;
  char* argv[] = {program.data(), script_arg.data(), nullptr};
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, "node", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  if (spawned != 0) {
    ::close(ends[0]);
    base::fail("the print helper cannot start: {}", std::strerror(spawned));
  }
  h.pid = pid;
  h.fd = ends[0];
  try {
    const json ready = read_answer_line(h, Clock::now() + std::chrono::seconds(kStartSeconds));
    if (!ready.value("ready", false))
      throw HelperLost("the print helper gave an unreadable answer");
  } catch (const HelperLost& lost) {
    stop_helper(h);
    base::fail("the print helper did not start: {}", lost.message());
  }
}

// `dropped`, when given, frees the print's data, no longer needed once the
// request is sent.
RenderedPdf exchange_print(Helper& h, std::string_view request,
                           const std::function<void()>& dropped) {
  const auto deadline = Clock::now() + std::chrono::seconds(kPrintSeconds);
  send_all(h, request, deadline);
  // The data is in the request: a large print's data is freed while the
  // helper typesets, not after the print.
  if (dropped) dropped();
  const json answer = read_answer_line(h, deadline);
  if (!answer["ok"].get<bool>()) {
    const json& error = answer.value("error", json());
    throw base::Failure(error.is_string() ? error.get<std::string>() : "the print failed");
  }
  const json& size = answer.value("size", json());
  const json& pages = answer.value("pages", json());
  if (!size.is_number_unsigned() || !pages.is_number_unsigned()) {
    throw HelperLost("the print helper gave an unreadable answer");
  }
  RenderedPdf pdf;
  pdf.bytes = read_bytes(h, size.get<std::size_t>(), deadline);
  pdf.pages = pages.get<std::uint32_t>();
  if (const json& seconds = answer.value("seconds", json()); seconds.is_number())
    pdf.engine_seconds = seconds.get<double>();
  h.served = true;
  return pdf;
}

}  // namespace

void extract_data_images(json& data, std::vector<PrintImage>& images) {
  if (data.is_array() || data.is_object()) {
    // nlohmann's objects iterate in key order: depth first, members by key.
    for (json& element : data) extract_data_images(element, images);
    return;
  }
  if (!data.is_string()) return;
  const std::string& text = data.get_ref<const std::string&>();
  if (text.size() < 10 || !text.starts_with("data:image")) return;
  constexpr std::string_view kMarker = ";base64,";
  const std::size_t marker = text.find(kMarker);
  if (marker == std::string::npos) return;
  std::optional<std::string> bytes =
      base64_decode_lenient(std::string_view(text).substr(marker + kMarker.size()));
  if (!bytes) return;
  std::string_view extension;
  if (bytes->size() >= 4 && bytes->starts_with("\x89PNG")) {
    extension = "png";
  } else if (bytes->size() >= 2 && bytes->starts_with("\xFF\xD8")) {
    extension = "jpg";
  } else {
    return;
  }
  std::string path = base::fill("/images/{}.{}", images.size(), extension);
  images.push_back({path, std::move(*bytes)});
  data = std::move(path);
}

std::string print_helper_script() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path installed =
        program.parent_path().parent_path() / "share" / "corvano" / "typeset" / "helper.js";
    if (std::filesystem::exists(installed, error)) return installed.string();
  }
  return std::string(kSourceNodeDir) + "/helper.js";
}

std::optional<int> print_helper_process_id() {
  Helper& h = helper();
  std::lock_guard lock(h.mutex);
  if (h.pid < 0) return std::nullopt;
  return h.pid;
}

std::string print_data_text(const json& data, std::vector<PrintImage>& images) {
  constexpr auto kReplace = json::error_handler_t::replace;
  // Most prints show no image: their data is written as it is, uncopied. A
  // text that is an image begins with "data:image", which JSON writes as it
  // stands, so the written text shows whether any may be one; only then is
  // the data copied and its images taken out.
  std::string text = data.dump(-1, ' ', false, kReplace);
  if (text.find("\"data:image") == std::string::npos) return text;
  json copy = data;
  extract_data_images(copy, images);
  return copy.dump(-1, ' ', false, kReplace);
}

std::string print_document_text(const PrintDocument& document, std::vector<PrintImage>& images) {
  if (document.data_text.empty()) return print_data_text(document.data, images);
  // As for a tree: only a text that may hold an image is read back into
  // one and written again with its images taken out.
  if (document.data_text.find("\"data:image") == std::string::npos) return document.data_text;
  return print_data_text(json::parse(document.data_text), images);
}

namespace {

RenderedPdf render(std::uint8_t template_number, const std::string& text,
                   const std::vector<PrintImage>& images, const std::function<void()>& dropped) {
  const std::optional<std::string_view> main = print_template_text(template_number);
  if (!main) base::fail("no print template {}", template_number);
  const std::string_view common = common_template_text();
  // The head line with the files' sizes, then their bytes (helper.js).
  json head{{"main", main->size()},
            {"common", common.size()},
            {"data", text.size()},
            {"images", json::array()}};
  std::size_t size = main->size() + common.size() + text.size();
  for (const PrintImage& image : images) {
    head["images"].push_back({{"path", image.path}, {"size", image.bytes.size()}});
    size += image.bytes.size();
  }
  std::string request = head.dump() + "\n";
  request.reserve(request.size() + size);
  request.append(*main).append(common).append(text);
  for (const PrintImage& image : images) request.append(image.bytes);

  Helper& h = helper();
  std::lock_guard lock(h.mutex);
  for (int attempt = 0;; ++attempt) {
    if (h.pid < 0) start_helper(h);
    const bool retry = h.served && attempt == 0;
    try {
      return exchange_print(h, request, dropped);
    } catch (const HelperLost& lost) {
      stop_helper(h);
      if (!retry) base::fail("the print helper stopped: {}", lost.message());
    }
  }
}

}  // namespace

RenderedPdf render_pdf(std::uint8_t template_number, const json& data) {
  std::vector<PrintImage> images;
  return render(template_number, print_data_text(data, images), images, nullptr);
}

RenderedPdf render_pdf(std::uint8_t template_number, json&& data) {
  std::vector<PrintImage> images;
  return render(template_number, print_data_text(data, images), images,
                [&data] { json().swap(data); });
}

RenderedPdf render_print(PrintDocument&& document) {
  std::vector<PrintImage> images;
  std::string text = print_document_text(document, images);
  return render(document.template_number, text, images, [&] {
    json().swap(document.data);
    std::string().swap(document.data_text);
    std::string().swap(text);
  });
}

}  // namespace corvano::typeset
