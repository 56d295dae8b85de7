#pragma once
// Makes zip archives in memory for the tests, honest or hostile: any entry
// name, links, declared sizes that lie, many entries.

#include <sys/stat.h>
#include <zip.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct ZipEntry {
    std::string name;
    std::string content;
    bool link = false;       // a Unix symbolic link whose target is `content`
    bool directory = false;  // `name` should end with "/"
};

// The archive's bytes; empty when libzip refused (the test then fails on it).
inline std::string MakeZip(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (zip == nullptr) {
        zip_source_free(target);
        return {};
    }
    zip_source_keep(target);
    for (const ZipEntry& e : entries) {
        zip_int64_t index = -1;
        if (e.directory) {
            index = zip_dir_add(zip, e.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            zip_source_t* data = zip_source_buffer(zip, e.content.data(), e.content.size(), 0);
            index = zip_file_add(zip, e.name.c_str(), data, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
        }
        if (index < 0) {
            zip_discard(zip);
            zip_source_free(target);
            return {};
        }
        if (e.link) {
            zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
    }
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        zip_source_free(target);
        return {};
    }
    std::string bytes;
    zip_stat_t st;
    if (zip_source_stat(target, &st) == 0 && zip_source_open(target) == 0) {
        bytes.resize(st.size);
        zip_source_read(target, bytes.data(), st.size);
        zip_source_close(target);
    }
    zip_source_free(target);
    return bytes;
}

}  // namespace testsupport
