#pragma once

#include "core/status_display.h"

namespace zondar {

// The records read and entities created of the file being translated. The display shows each
// count on every tenth increment only, so the ticks pace it.
struct TranslationCounters {
    int RecordsRead = 0;
    int RecordTick = 0;
    int EntitiesCreated = 0;
    int EntityTick = 0;

    void CountRecord(StatusDisplay& display) {
        ++RecordsRead;
        if (++RecordTick == 10) {
            display.SetRecordsRead(RecordsRead);
            display.PumpMessages();
            RecordTick = 0;
        }
    }
    void CountEntity(StatusDisplay& display) {
        ++EntitiesCreated;
        if (++EntityTick == 10) {
            display.SetEntitiesCreated(EntitiesCreated);
            display.PumpMessages();
            EntityTick = 0;
        }
    }
};

}  // namespace zondar
