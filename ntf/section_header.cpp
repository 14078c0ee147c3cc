#include "ntf/section_header.h"

#include "ntf/ntf_fields.h"

namespace zondar {

SectionHeader ReadSectionHeader(std::string_view record) {
    SectionHeader header;
    header.XOrigin = ReadNumber(Field(record, 47, 56));
    header.YOrigin = ReadNumber(Field(record, 57, 66));
    header.SourceScale = ReadNumber(Field(record, 179, 187));
    header.XYMult = ReadNumber(Field(record, 21, 30)) / 1000;
    return header;
}

}  // namespace zondar
