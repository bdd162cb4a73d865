#pragma once
// Reading movies back with FFmpeg's own command-line tools, independently of
// the writer: stream values through ffprobe, decoded pictures through ffmpeg
// (rows top-down, blue-green-red, unpadded).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

// A fresh temporary folder for the life of the object.
class MovieProbeFolder {
public:
    MovieProbeFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "km-movie-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data()))
            root = made;
    }
    ~MovieProbeFolder() {
        std::error_code ignored;
        if (!root.empty())
            std::filesystem::remove_all(root, ignored);
    }
    MovieProbeFolder(const MovieProbeFolder&) = delete;
    MovieProbeFolder& operator=(const MovieProbeFolder&) = delete;
    std::string file(const std::string& name) const { return (root / name).string(); }

    std::filesystem::path root;
};

// The standard output of a shell command.
inline std::string movieProbeRun(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[65536];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// key=value lines of ffprobe about the first video stream, frames counted.
inline std::map<std::string, std::string> movieProbeStream(const std::string& path) {
    const std::string text = movieProbeRun(
        "ffprobe -v error -select_streams v:0 -count_frames -show_entries "
        "stream=codec_name,width,height,nb_read_frames,r_frame_rate,pix_fmt:stream_tags=title "
        "-of default=noprint_wrappers=1 '" +
        path + "'");
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return values;
}

// Every decoded picture of the file, width * height * 3 bytes each.
inline std::vector<std::string> movieProbeDecode(const std::string& path, int width, int height) {
    const std::string all =
        movieProbeRun("ffmpeg -v error -i '" + path + "' -f rawvideo -pix_fmt bgr24 -");
    const std::size_t frameBytes = static_cast<std::size_t>(width) * height * 3;
    std::vector<std::string> frames;
    for (std::size_t at = 0; frameBytes > 0 && at + frameBytes <= all.size(); at += frameBytes)
        frames.push_back(all.substr(at, frameBytes));
    return frames;
}

// The RIFF chunk `id` of a file's bytes (its data); empty when absent.
inline std::string movieProbeChunk(const std::string& bytes, const std::string& id) {
    const std::size_t at = bytes.find(id);
    if (at == std::string::npos || at + 8 > bytes.size())
        return {};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at + 4);
    const std::size_t size = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::size_t>(p[3]) << 24);
    return bytes.substr(at + 8, size);
}

inline long long movieProbeLittle(const std::string& data, std::size_t offset, int bytes) {
    long long value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data.at(offset + i));
    if (bytes == 4 && value >= 0x80000000LL)
        value -= 0x100000000LL;
    return value;
}
