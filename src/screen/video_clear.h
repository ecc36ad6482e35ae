// Clears the 480 displayed rows in all four planes through the write path
// as the mode set leaves it (all planes, write mode 0, bit mask 0xFF).
#pragma once

void clear_video_memory();
