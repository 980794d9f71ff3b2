#pragma once

// Sign-in details of the demo venue's accounts. One source for the stand-in,
// the tests and the README.
namespace brivel::standin::demo {

inline constexpr char kPassword[] = "VelmoraDemo!2025";   // every demo account

inline constexpr char kOwnerEmail[] = "owner@demo.velmora.ph";        // role "tenant_admin"
inline constexpr char kStaffEmail[] = "staff@demo.velmora.ph";        // role "staff"
inline constexpr char kNewStaffEmail[] = "newstaff@demo.velmora.ph";  // staff, must change the password
inline constexpr char kSuspendedEmail[] = "suspended@demo.velmora.ph";// staff, account suspended
inline constexpr char kAdminEmail[] = "admin@demo.velmora.ph";        // role "super_admin", not a venue account
inline constexpr char kCustomerEmail[] = "guest@demo.velmora.ph";     // role "customer"
inline constexpr char kUnassignedEmail[] = "unassigned@demo.velmora.ph"; // staff, attached to no venue

} // namespace brivel::standin::demo
