#pragma once
// minisign signatures, verified with libsodium.
//
// A public key is the base64 line of a minisign ".pub" file ("Ed", the 8-byte
// key id, the 32-byte Ed25519 key), or the base64 text of the whole ".pub"
// file (its comment line and that line). A signature is the base64 text of a
// whole ".minisig" file: the untrusted comment, the signature line ("ED" for
// a signature of the file's BLAKE2b-512 hash, "Ed" for one of the file
// itself, the key id, 64 bytes of signature), the trusted comment, and the
// global signature over the signature bytes and the trusted comment.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvano::app {

struct MinisignKey {
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 32> key{};
};

struct MinisignSignature {
  bool prehashed = true;
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 64> signature{};
  std::string trusted_comment;
  std::array<unsigned char, 64> global_signature{};
};

// Throw `Failure` when the text is no key or no signature.
MinisignKey parse_minisign_key(std::string_view text);
MinisignSignature parse_minisign_signature(std::string_view base64_text);

// Checks the trusted comment's global signature, then the data's signature.
// Throws `Failure` when either does not hold or the key id differs.
void verify_minisign(const MinisignKey& key, const MinisignSignature& signature, std::string_view data);

// Checks only the trusted comment's global signature (what can be checked
// before the data is there).
void verify_trusted_comment(const MinisignKey& key, const MinisignSignature& signature);

// The version a trusted comment names: its field "version:<text>" (fields
// are separated by white space), none when it names none.
std::optional<std::string> signed_version(std::string_view trusted_comment);

}  // namespace corvano::app
