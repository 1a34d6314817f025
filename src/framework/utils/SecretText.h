#pragma once
// Keys, ids and tokens never go to a log or record in the clear: only their
// first four characters and their length ("UA-1...(13)"). Four characters are
// enough to tell two keys apart when reading a log, too few to use one.
#include <string>

namespace marbek {

std::string maskSecret(const std::string& secret);

// The parts of the mask, for a log line of another layout: the first
// `characters` characters, cut on a character boundary (none at all when
// that would show the secret whole), and the length as the script side
// counts it (16-bit units).
std::string secretHead(const std::string& secret, int characters);
size_t secretLength(const std::string& secret);

}  // namespace marbek
