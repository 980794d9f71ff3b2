// The demo venue's listings: stays counted in nights, slot bookings, a
// package activity, and one listing without a photo.
#include "standin/demo/Builders.h"

namespace brivel::standin {

using namespace demo;

// Each chain of setters ends as a JSON record through the conversion in Record, and the assignment
// replaces any listings already in `d`. A listing that never calls photos() is the case without a
// photo.
void seedEntities(DemoData &d)
{
    const QString city = QStringLiteral("San Juan, La Union");
    // The order and the type texts both reach the drawn photos. addDemoFiles numbers listings by
    // their position here, which picks the time of day and the place of sun and clouds, so moving
    // an entry changes its pictures. buildingOf looks for "Events", "Day pass", "Activity" and
    // "Cabana" in the type; both spellings of villa fall through to its default.
    d.entities = {
        Listing("ent_villa_alon", "Villa Alon").type("Private villa").address("Urbiztondo Beach Road", city)
            .capacity(8).photos(3)
            .description("Three bedrooms over the surf break, with a plunge pool and an outdoor kitchen."),
        Listing("ent_villa_dalisay", "Villa Dalisay").type("Private villa").address("Urbiztondo Beach Road", city)
            .capacity(6).photos(2)
            .description("A quiet two-bedroom villa in the garden, a short walk from the beach."),
        Listing("ent_garden_villa", "Garden Villa").type("Villa").address("Montemar Village", city)
            .capacity(4).photos(1)
            .description("One bedroom, a day bed on the veranda and breakfast brought to the door."),
        Listing("ent_function_hall", "Function Hall").type("Events venue").address("Casa Alon, Urbiztondo", city)
            .capacity(120).photos(2)
            .description("Birthdays, weddings and company outings for up to 120 guests, with sound system."),
        Listing("ent_pool_day_pass", "Infinity Pool Day Pass").type("Day pass").address("Casa Alon, Urbiztondo", city)
            .capacity(40).photos(2)
            .description("The infinity pool, loungers and towels from 9 in the morning to 5 in the afternoon."),
        Listing("ent_surf_school", "Surf Lessons with Coach Migs").type("Activity")
            .address("Urbiztondo Beach", city).capacity(3).photos(1)
            .description("One-hour lessons on the beginner break, board and rash guard included."),
        Listing("ent_sunset_cabana", "Sunset Cabana").type("Cabana").address("Casa Alon beachfront", city)
            .capacity(8),
    };
}

} // namespace brivel::standin
