#include "ntf/section_header.h"

#include "ntf/ntf_fields.h"

namespace zondar {

namespace {

// A number for a message: what the tile says, without the blanks and zeros that pad its field.
std::string AsWritten(std::string_view field) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    while (field.size() > 1 && field.front() == '0' && field[1] >= '0' && field[1] <= '9') {
        field.remove_prefix(1);
    }
    return std::string(field);
}

}  // namespace

SectionHeader ReadSectionHeader(std::string_view record) {
    SectionHeader header;
    header.XOrigin = ReadNumber(Field(record, 47, 56));
    header.YOrigin = ReadNumber(Field(record, 57, 66));
    header.SourceScale = ReadNumber(Field(record, 179, 187));
    header.SourceScaleText = AsWritten(Field(record, 179, 187));
    header.XYMult = ReadNumber(Field(record, 21, 30)) / 1000;
    return header;
}

}  // namespace zondar
