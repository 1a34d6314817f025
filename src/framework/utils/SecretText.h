#pragma once
// Keys, ids and tokens never go to a log or record in the clear: only their
// first four characters and their length ("UA-1...(13)"). Four characters are
// enough to tell two keys apart when reading a log, too few to use one.
#include <string>

namespace marbek {

std::string maskSecret(const std::string& secret);

}  // namespace marbek
