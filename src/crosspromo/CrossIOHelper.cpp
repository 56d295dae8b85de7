/*
 * Moves JSON between memory and the save file, with SaveFile doing the raw reading and writing.
 * Saving runs from SetData through SerializeObject to CreateFile, and loading from GetData through
 * DeserializeObject. Failures come back as return values, and the loading side leaves logging to
 * its caller.
 */
#include "src/crosspromo/CrossIOHelper.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/JsonReader.h"
#include "src/save/SaveFile.h"

namespace reef {

namespace fs = std::filesystem;

// A folder of that name gives false, and so does a failed query, because the error_code overload
// does not throw.
bool CrossIOHelper::IsFileExists(const std::string& name) {
    std::error_code ec;
    return fs::is_regular_file(name, ec);
}

bool CrossIOHelper::IsDirectoryExists(const std::string& name) {
    std::error_code ec;
    return fs::is_directory(name, ec);
}

bool CrossIOHelper::CreateFile(const std::string& name, const std::string& content) {
    std::string error;
    if (!SaveFile::WriteAtomically(name, content, error)) {
        engine::log::Error("cross-promotion: cannot write {}: {}", name, error);
        return false;
    }
    return true;
}

bool CrossIOHelper::CreateDirectory(const std::string& name) {
    std::error_code ec;
    if (fs::is_directory(name, ec)) {
        return true;
    }
    // Missing parent folders are made too. Success is judged by the error code, since the call's
    // own result is also false when the folder already exists.
    fs::create_directories(name, ec);
    if (ec) {
        engine::log::Error("cross-promotion: cannot create the folder {}: {}", name, ec.message());
        return false;
    }
    return true;
}

bool CrossIOHelper::SetData(const std::string& name, const nlohmann::ordered_json& object) {
    return CreateFile(name, SerializeObject(object));
}

// `out` is assigned only when the result is Read; with any other result it keeps what the caller
// had in it.
CrossIOHelper::ReadResult CrossIOHelper::GetData(const std::string& name, nlohmann::json& out,
                                                 std::string& error) {
    std::string text;
    switch (SaveFile::ReadWhole(name, text, error)) {
        case SaveFile::ReadStatus::Missing:
            return ReadResult::Missing;
        case SaveFile::ReadStatus::Failed:
            return ReadResult::Unreadable;
        case SaveFile::ReadStatus::Read:
            break;
    }
    // A file holding only blanks or line breaks, such as "\r\n", counts as Empty and not as
    // Malformed.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        return ReadResult::Empty;
    }
    auto parsed = DeserializeObject(text, error);
    if (!parsed) {
        return ReadResult::Malformed;
    }
    out = std::move(*parsed);
    return ReadResult::Read;
}

std::string CrossIOHelper::SerializeObject(const nlohmann::ordered_json& object) {
    // Invalid UTF-8 from a server becomes U+FFFD instead of an exception mid-save.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// `error` is written only on failure, so after a success it still holds any earlier text.
std::optional<nlohmann::json> CrossIOHelper::DeserializeObject(const std::string& text, std::string& error) {
    engine::JsonError fault;
    auto parsed =
        engine::ParseJsonBounded<nlohmann::json>(text, "the text", engine::JsonLimits::Record(), fault);
    if (!parsed) {
        error = fault.message;
    }
    return parsed;
}

}  // namespace reef
