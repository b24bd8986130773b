#pragma once

#include <QString>

struct TSpot;

// The pointer's hint over a spot: "14.025.3 MHz  12:34  comment".
QString BandMapHintText(const TSpot& spot);
