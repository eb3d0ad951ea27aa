/*
 * Reads minisign keys and signatures and checks them with libsodium. The two parsers turn base64
 * text into fixed-size fields, and the verifiers take those fields, first matching the key id and
 * the signed comment, then the data itself. Errors in format or signature throw a Failure.
 * signed_version only reads text, so its result is worth no more than the comment passed in:
 * verify the comment first.
 */
#include "minisign.hpp"

#include <corvano/base/failure.hpp>

#include <sodium.h>

#include <cstring>
#include <vector>

namespace corvano::app {

using base::fail;

namespace {

void ensure_sodium() {
  if (sodium_init() < 0) fail("the signature library could not start");
}

// Decodes standard, padded base64 and skips blanks and line breaks. With no end pointer given,
// libsodium fails on any other stray character, so a partly valid text yields nothing rather than
// a shortened result.
std::optional<std::string> decode_base64(std::string_view text) {
  ensure_sodium();
  // Decoded data is never longer than its base64 text, so this size is enough; `length` then trims
  // it.
  std::string out(text.size(), '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), " \r\n\t", &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

// Splits without copying: the views point into `text`, which must outlive them. "a\r\nb\n" gives
// "a" and "b", with no empty last line, while an empty line in between is kept, so the parsers'
// fixed line positions hold.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Copies exactly N bytes without a check; the callers test the decoded size first.
template <std::size_t N>
void copy_bytes(std::array<unsigned char, N>& to, std::string_view from) {
  std::memcpy(to.data(), from.data(), N);
}

}  // namespace

MinisignKey parse_minisign_key(std::string_view text) {
  std::string_view line = text;
  // Declared outside the block because `line` may point into it until the decoding below.
  std::string whole;
  // The whole .pub file, given as base64: take its key line.
  if (auto decoded = decode_base64(text); decoded && starts_with(*decoded, "untrusted comment:")) {
    whole = std::move(*decoded);
    auto lines = lines_of(whole);
    if (lines.size() < 2) fail("the updater's public key is not a minisign key");
    line = lines[1];
  }
  auto bytes = decode_base64(line);
  // 42 bytes are the 2-byte algorithm mark, the 8-byte key id and the 32-byte public key.
  if (!bytes || bytes->size() != 42 || bytes->substr(0, 2) != "Ed") {
    fail("the updater's public key is not a minisign key");
  }
  MinisignKey key;
  copy_bytes(key.key_id, std::string_view(*bytes).substr(2, 8));
  copy_bytes(key.key, std::string_view(*bytes).substr(10, 32));
  return key;
}

// Takes the whole signature file as base64 and uses four of its lines: a comment, the signature,
// the trusted comment and the global signature.
MinisignSignature parse_minisign_signature(std::string_view base64_text) {
  auto text = decode_base64(base64_text);
  if (!text) fail("the update signature is not a minisign signature");
  auto lines = lines_of(*text);
  if (lines.size() < 4 || !starts_with(lines[0], "untrusted comment:") ||
      !starts_with(lines[2], "trusted comment: ")) {
    fail("the update signature is not a minisign signature");
  }
  auto signature = decode_base64(lines[1]);
  auto global = decode_base64(lines[3]);
  // 74 bytes are the 2-byte mark, the 8-byte key id and the 64-byte signature; the global
  // signature is 64 bytes with nothing before it.
  if (!signature || signature->size() != 74 || !global || global->size() != 64) {
    fail("the update signature is not a minisign signature");
  }
  MinisignSignature parsed;
  auto algorithm = signature->substr(0, 2);
  if (algorithm != "ED" && algorithm != "Ed") fail("the update signature is not a minisign signature");
  // The case of one letter decides: "ED" signs a hash of the data, "Ed" the data itself.
  parsed.prehashed = algorithm == "ED";
  copy_bytes(parsed.key_id, std::string_view(*signature).substr(2, 8));
  copy_bytes(parsed.signature, std::string_view(*signature).substr(10, 64));
  parsed.trusted_comment = std::string(lines[2].substr(std::strlen("trusted comment: ")));
  copy_bytes(parsed.global_signature, *global);
  return parsed;
}

void verify_trusted_comment(const MinisignKey& key, const MinisignSignature& signature) {
  ensure_sodium();
  if (key.key_id != signature.key_id) fail("the update was signed with another key");
  // The global signature covers the 64 signature bytes followed directly by the comment without
  // its prefix: a 20-byte comment makes 84 bytes to check. This ties the comment to this one
  // signature.
  std::string signed_text(reinterpret_cast<const char*>(signature.signature.data()), signature.signature.size());
  signed_text += signature.trusted_comment;
  if (crypto_sign_verify_detached(signature.global_signature.data(),
                                  reinterpret_cast<const unsigned char*>(signed_text.data()),
                                  signed_text.size(), key.key.data()) != 0) {
    fail("the update signature's trusted comment does not match its signature");
  }
}

void verify_minisign(const MinisignKey& key, const MinisignSignature& signature, std::string_view data) {
  verify_trusted_comment(key, signature);
  std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
  const unsigned char* message = reinterpret_cast<const unsigned char*>(data.data());
  std::size_t length = data.size();
  // A prehashed signature was made over the 64-byte BLAKE2b hash, so the hash takes the place of
  // the data. `hash` is declared outside this block because `message` points into it afterwards.
  if (signature.prehashed) {
    crypto_generichash(hash.data(), hash.size(), message, length, nullptr, 0);
    message = hash.data();
    length = hash.size();
  }
  if (crypto_sign_verify_detached(signature.signature.data(), message, length, key.key.data()) != 0) {
    fail("the downloaded update does not match its signature");
  }
}

// Returns the first non-empty version field among the parts separated by blanks or tabs:
// "timestamp:5 version:1.2.0" gives "1.2.0". In "version: 1.2.0" the field is empty and the number
// is a part of its own, so nothing is returned.
std::optional<std::string> signed_version(std::string_view comment) {
  constexpr std::string_view field = "version:";
  std::size_t pos = 0;
  while (pos < comment.size()) {
    auto start = comment.find_first_not_of(" \t", pos);
    if (start == std::string_view::npos) break;
    auto end = comment.find_first_of(" \t", start);
    auto token = comment.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (starts_with(token, field) && token.size() > field.size()) return std::string(token.substr(field.size()));
    if (end == std::string_view::npos) break;
    pos = end;
  }
  return std::nullopt;
}

}  // namespace corvano::app
