/*
 * Turns IGES text back into lines, sections and entities that a test can query, and drives
 * writeIgesFile to produce that text. igesWriteParse cuts the text into lines, sorts them by
 * section letter, then follows each pair of directory lines to the entity's parameter lines;
 * igesWriteSplitFields cuts those and the Global text into fields. The fixture writes the document
 * and reads the file back from disk. Figures and options have to be set before writeIges or
 * writeParsed is called, because both write at once.
 */
#pragma once
// Reading our IGES files back for the writer's tests: the lines of each
// section, the directory entries and each entity's parameters (Parameter
// Data lines rejoined, Hollerith strings kept whole), and a fixture that
// writes a document straight through the writer at a fixed time.

#include "document/QxTemporaryFiles.h"
#include "exchange/common/QxExportFrame.h"
#include "exchange/iges/QxIgesWriter.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct IgesWrittenEntity {
    int pointer = 0; // the first Directory Entry line's number
    int type = 0;
    int parameterStart = 0;
    int matrix = 0;
    std::string status; // eight digits
    int lineCount = 0;
    std::vector<std::string> parameters; // the type number first

    // Index 0 is the type number, so index 1 is the entity's first own parameter. An index past
    // the end throws std::out_of_range, and an empty field makes the conversion throw
    // std::invalid_argument.
    double real(std::size_t i) const { return std::stod(parameters.at(i)); }
    int integer(std::size_t i) const { return std::stoi(parameters.at(i)); }
};

struct IgesWrittenFile {
    std::vector<std::string> lines; // without CR LF
    bool everyLineEighty = true;    // and every line ended by CR LF
    std::vector<std::string> section[5]; // S, G, D, P, T
    std::vector<IgesWrittenEntity> entities;
    std::vector<std::string> global; // the Global parameters

    // The result points into entities, so it is valid while this object lives and the vector is
    // unchanged. It is nullptr when no entity has that pointer.
    const IgesWrittenEntity* at(int pointer) const {
        for (const IgesWrittenEntity& e : entities)
            if (e.pointer == pointer)
                return &e;
        return nullptr;
    }
    std::vector<int> types() const {
        std::vector<int> out;
        for (const IgesWrittenEntity& e : entities)
            out.push_back(e.type);
        return out;
    }
    // Keeps directory order. The pointers look into entities, so hold the parsed file in a
    // variable rather than calling this on a temporary.
    std::vector<const IgesWrittenEntity*> ofType(int type) const {
        std::vector<const IgesWrittenEntity*> out;
        for (const IgesWrittenEntity& e : entities)
            if (e.type == type)
                out.push_back(&e);
        return out;
    }
};

// Splits free-format text at ',' and ';', keeping "nH..." strings whole.
inline std::vector<std::string> igesWriteSplitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::string current;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Two delimiters in a row give an empty field, which keeps the later indexes in place. The
        // ';' ends the record, and text after it is ignored.
        if (c == ',' || c == ';') {
            fields.push_back(current);
            current.clear();
            ++i;
            if (c == ';')
                break;
            continue;
        }
        if (current.empty() && c == ' ') {
            ++i; // blanks between fields
            continue;
        }
        if (current.empty() || std::isdigit(static_cast<unsigned char>(current[0]))) {
            // The digits gathered so far are the string's length, so its characters are taken by
            // count and may be delimiters. In "1H,,1H;," the first count is 1: the field becomes
            // ",", the next comma closes it, and the second field becomes ";".
            if (c == 'H' && !current.empty() &&
                current.find_first_not_of("0123456789 ") == std::string::npos) {
                const std::size_t n = std::stoul(current);
                current = text.substr(i + 1, n);
                i += 1 + n;
                continue;
            }
        }
        current += c;
        ++i;
    }
    // strip blanks around non-string fields
    for (std::string& f : fields) {
        const auto first = f.find_first_not_of(' ');
        if (first != std::string::npos && f.find_last_not_of(' ') != std::string::npos &&
            !f.empty() && f.find('H') == std::string::npos) {
            f = f.substr(first, f.find_last_not_of(' ') - first + 1);
        }
    }
    return fields;
}

inline IgesWrittenFile igesWriteParse(const std::string& text) {
    IgesWrittenFile file;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            file.everyLineEighty = false;
            file.lines.push_back(text.substr(start));
            break;
        }
        file.lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    for (const std::string& line : file.lines) {
        if (line.size() != 80 || line.find_first_of("\r\n") != std::string::npos) {
            // Such a line stays in lines but enters no section, since the code below reads fixed
            // columns.
            file.everyLineEighty = false;
            continue;
        }
        const std::string letters = "SGDPT";
        // Column 73 holds the section letter, and its place in "SGDPT" is the index into section:
        // 'P' gives 3.
        const std::size_t k = letters.find(line[72]);
        if (k != std::string::npos)
            file.section[k].push_back(line);
    }
    std::string global;
    // Joined without a separator, because a field may run on from one line to the next.
    for (const std::string& g : file.section[1])
        global += g.substr(0, 72);
    file.global = igesWriteSplitFields(global);
    const auto& d = file.section[2];
    // An entity takes two directory lines, so i = 0, 2, 4 gives pointers 1, 3, 5.
    for (std::size_t i = 0; i + 1 < d.size(); i += 2) {
        IgesWrittenEntity e;
        e.pointer = static_cast<int>(i) + 1;
        // Directory fields are eight columns wide. std::stoi skips the leading blanks but throws
        // on a field that is all blank.
        e.type = std::stoi(d[i].substr(0, 8));
        e.parameterStart = std::stoi(d[i].substr(8, 8));
        e.matrix = std::stoi(d[i].substr(48, 8));
        e.status = d[i].substr(64, 8);
        e.lineCount = std::stoi(d[i + 1].substr(24, 8));
        std::string joined;
        for (int k = 0; k < e.lineCount; ++k) {
            // parameterStart counts from 1: a start of 5 with two lines reads indexes 4 and 5.
            // Columns past 64 are left out, as they hold the pointer back to the directory entry
            // and not data.
            const std::size_t at = static_cast<std::size_t>(e.parameterStart + k - 1);
            if (at < file.section[3].size())
                joined += file.section[3][at].substr(0, 64);
        }
        e.parameters = igesWriteSplitFields(joined);
        file.entities.push_back(std::move(e));
    }
    return file;
}

inline std::string igesWriteReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// 2026-12-12 12:00:00 UTC.
inline std::time_t igesWriteFixedTime() {
    // tm_mon counts from 0, and timegm reads the fields as UTC, so the machine's time zone does
    // not shift the result.
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 12;
    t.tm_hour = 12;
    return timegm(&t);
}

class IgesWriteFixture : public DocumentFixture {
protected:
    // Writes the document through the writer into the folder's `name`.
    std::string writeIges(const std::string& name = "model.igs") {
        const std::string path = root.file(name);
        {
            // The block ends before the file is read back, and out, declared after fd, is
            // destroyed first while the descriptor still exists.
            QxUniqueFd fd(::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644));
            QxExportOutput out(fd.get());
            EXPECT_TRUE(writeIgesFile(*document, options, out, path, igesWriteFixedTime()));
            EXPECT_TRUE(out.flush());
        }
        lastPath = path;
        return igesWriteReadText(path);
    }
    IgesWrittenFile writeParsed(const std::string& name = "model.igs") {
        IgesWrittenFile file = igesWriteParse(writeIges(name));
        EXPECT_TRUE(file.everyLineEighty);
        return file;
    }
    // Returns the pointer with its own type, so a test can go on setting up the figure after it is
    // in the document.
    template <typename F> F* add(F* figure) {
        document->getFigureList().push_back(figure);
        return figure;
    }
    // Clearing the list after the deletes keeps dangling pointers out of the document. Pointers
    // obtained from add are invalid afterwards.
    void deleteFigures() {
        for (QxModelFigure* figure : document->getFigureList())
            delete figure;
        document->getFigureList().clear();
    }

    QxExchangeOptions::Iges options;
    std::string lastPath;
};
