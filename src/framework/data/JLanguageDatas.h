#pragma once
// The player-facing texts from the data file of type "LANGUAGE", one record
// per language; the game serves those of JGameConfig::GAME_LANGUAGE().
// Start-up builds the table as soon as the file has arrived (problem()); a
// lookup before that builds it itself. It is never rebuilt.
//
// Alert texts are marked up as "{t}" title "{m}" message "{y}" first button,
// optionally followed by "{n}" second button; the message may hold numbered
// places {1}, {2}... for values.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "rt/core/Value.h"

namespace marbek {

class JLanguageDatas {
public:
    JLanguageDatas() = delete;  // a static table

    static constexpr const char* MESSAGE_1 = "message_1";
    static constexpr const char* MESSAGE_2 = "message_2";
    static constexpr const char* MESSAGE_3 = "message_3";
    static constexpr const char* MESSAGE_4 = "message_4";
    static constexpr const char* MESSAGE_5 = "message_5";
    // The save could not be written yet / it has been written after all.
    static constexpr const char* MESSAGE_6 = "message_6";
    static constexpr const char* MESSAGE_7 = "message_7";
    static constexpr const char* NOTIFICATION_1 = "notification_1";
    static constexpr const char* NOTIFICATION_2 = "notification_2";
    static constexpr const char* FREECOINS = "freeCoins";

    // The text of key t_id in the game's language; null for a key the texts
    // file does not have (or a language it does not have).
    static rt::Value getLanguage(const std::string& t_id);
    // The alert text of t_type as [title, message, first button, second button
    // or null], with {n} in the message replaced by the n-th value of t_value.
    // t_value is emptied by the call.
    static std::shared_ptr<rt::Array> getMessage(const std::string& t_type,
                                                 const std::shared_ptr<rt::Array>& t_value = nullptr);

    // The largest texts file the game reads.
    static constexpr size_t MAX_FILE_BYTES = 1u << 20;

    // Builds the table from the stored text when it is not built yet, and
    // says what is wrong with the text: empty when it was readable and holds
    // a record for the game's language.
    static std::string problem();

    // Forgets the parsed table (a fresh start of the system; tests).
    static void clear();

private:
    using Record = std::map<std::string, std::string>;
    static void initData();
    static std::optional<std::map<std::string, Record>> _datas;
    static std::string _buildError;  // why the text could not be read, kept for problem()
};

}  // namespace marbek
