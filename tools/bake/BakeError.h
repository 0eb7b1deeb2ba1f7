// The one kind of failure the bake reports: what went wrong, in which source file, and where in it.
#pragma once

#include <stdexcept>
#include <string>

namespace bake {

/// Thrown by every step of the bake. `what()` is the whole single-line message, "file:row: reason"
/// (or "file: reason" when no row applies), ready to print as it is.
class BakeError : public std::runtime_error {
public:
    BakeError(const std::string& file, int row, const std::string& reason)
        : std::runtime_error(Format(file, row, reason)), file_(file), row_(row), reason_(reason) {}
    BakeError(const std::string& file, const std::string& reason) : BakeError(file, 0, reason) {}

    const std::string& file() const { return file_; }
    /// Line of the source where the faulty record starts; 0 when the fault concerns the whole file.
    int row() const { return row_; }
    const std::string& reason() const { return reason_; }

private:
    static std::string Format(const std::string& file, int row, const std::string& reason) {
        return row > 0 ? file + ":" + std::to_string(row) + ": " + reason : file + ": " + reason;
    }

    std::string file_;
    int row_;
    std::string reason_;
};

}  // namespace bake
