#pragma once
// Fixed-column IGES files written entity by entity for the reader's tests:
// an S line, the Global text, two D records per entity, its parameter text
// wrapped at 64 columns, and the T line.

#include <cstdio>
#include <string>
#include <vector>

struct IgesTestEntity {
    int type = 0;
    // Parameters after the type, without the record delimiter ("1.,2.,3.").
    std::string parameters;
    int matrix = 0;
    int color = 0;
    int form = 0;
    std::string status = "00000000";
    std::string label = "";
};

class IgesTestFile {
public:
    // The Global text; the default declares ',' and ';' and millimetres.
    std::string global =
        "1H,,1H;,4Htest,8Hfile.igs,4Htest,4Htest,32,38,6,308,15,4Htest,1.,2,2HMM,1,0.,"
        "15H20261212.120000,1e-06,1000.,4Htest,4Htest,11,0;";

    // The delimiters the parameter data is written with.
    char parameterDelimiter = ',';
    char recordDelimiter = ';';

    // Appends an entity; its directory-entry number (1, 3, 5, ...).
    int add(const IgesTestEntity& e) {
        entities_.push_back(e);
        return static_cast<int>(2 * entities_.size() - 1);
    }
    int add(int type, const std::string& parameters, int matrix = 0, int color = 0, int form = 0) {
        IgesTestEntity e;
        e.type = type;
        e.parameters = parameters;
        e.matrix = matrix;
        e.color = color;
        e.form = form;
        return add(e);
    }
    IgesTestEntity& entity(int number) {
        return entities_.at(static_cast<std::size_t>(number / 2));
    }

    // The whole file; every record ends in `eol`.
    std::string text(const std::string& eol = "\n") const {
        std::string out;
        int s = 0, g = 0, d = 0, p = 0;
        out += record("KalvenModeller IGES test", 'S', ++s) + eol;
        for (std::size_t i = 0; i < global.size(); i += 72)
            out += record(global.substr(i, 72), 'G', ++g) + eol;
        std::string directory, parameter;
        for (std::size_t k = 0; k < entities_.size(); ++k) {
            const IgesTestEntity& e = entities_[k];
            const int number = static_cast<int>(2 * k + 1);
            const std::string data =
                std::to_string(e.type) + parameterDelimiter + e.parameters + recordDelimiter;
            const int first = p + 1;
            int lines = 0;
            for (std::size_t i = 0; i < data.size(); i += 64) {
                std::string line = data.substr(i, 64);
                line.resize(64, ' ');
                line += ' ' + field(number, 7);
                parameter += record(line, 'P', ++p) + eol;
                ++lines;
            }
            std::string one = field(e.type) + field(first) + field(0) + field(0) + field(0) +
                              field(0) + field(e.matrix) + field(0) + pad(e.status);
            std::string two = field(e.type) + field(0) + field(e.color) + field(lines) +
                              field(e.form) + pad("") + pad("") + pad(e.label) + field(0);
            directory += record(one, 'D', ++d) + eol;
            directory += record(two, 'D', ++d) + eol;
        }
        out += directory + parameter;
        char t[80];
        std::snprintf(t, sizeof t, "S%7dG%7dD%7dP%7d", s, g, d, p);
        out += record(t, 'T', 1) + eol;
        return out;
    }

    // A line with the data in columns 1-72, the letter and the sequence.
    static std::string record(std::string data, char letter, int sequence) {
        data.resize(72, ' ');
        char tail[16];
        std::snprintf(tail, sizeof tail, "%c%7d", letter, sequence);
        return data + tail;
    }

private:
    static std::string field(int v, int width = 8) {
        std::string s = std::to_string(v);
        return std::string(width > static_cast<int>(s.size()) ? width - s.size() : 0, ' ') + s;
    }
    static std::string pad(std::string s) {
        s.resize(8, ' ');
        return s;
    }

    std::vector<IgesTestEntity> entities_;
};
