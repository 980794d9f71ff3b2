.pragma library

// The columns of the payout table, shared by its heading row and its rows so
// that they line up: each fixed column at its width while the page has room,
// all of them shrinking together toward their least widths on a narrow page
// (from 820 px, where the least widths just fit), so that the period, which
// takes what is left, keeps room for "29 Dec 2025 – 4 Jan 2026" and a
// reference such as "VPO-20250305-4417" stays whole.
const inset = 20
const gap = 16
const period = { least: 152 }
const amount = { least: 84, width: 110 }
const status = { least: 100, width: 120 }
const reference = { least: 136, width: 150 }
