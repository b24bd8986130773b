#pragma once

// Entry fields mirrored into the other windows that show the contact.
enum class EntryField { Calling, Name, QTH, Reportsent, Reportrcvd, Band, Mode };

// Suggestion grids under Name and QTH.
enum class SuggestionGrid { Name, City };
