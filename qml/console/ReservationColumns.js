.pragma library

// The columns of the bookings table, shared by the page's headings and every
// wide row so that each cell stands under its heading: Reservation, Date &
// Time, Guests, Amount, Payment, Status, then a flexible gap and the action.
// Rows and headings have 20 px side margins and 16 px between cells.
//
// Each column has the width it wants, the least it can do with and the most
// it can use. When a page is too narrow for all of them beside the widest
// action button, they give up width in a fixed order (the reservation's name
// line first, which elides) until the row fits; on a wider page the spare
// width goes to them in the order they stand, the reservation (the name and
// phone) first, each up to its most, and only what is left stands before the
// action. The headings are laid out from the same numbers, so the columns
// stay aligned.

const margin = 20
const gap = 16
const titles = ["Reservation", "Date & Time", "Guests", "Amount", "Payment", "Status"]
const preferred = [190, 140, 56, 96, 150, 130]
const minimum = [120, 124, 52, 86, 128, 124]
const maximum = [460, 180, 64, 130, 170, 170]
// Who gives up width first.
const order = [0, 2, 1, 4, 3, 5]
// When even that is not enough, the reservation column narrows to this.
const lastResort = 80
// An indent step moves the row's left margin and narrows its first column.
const indentStep = 24

// The six cell widths of a row `width` wide at indent 0, with the widest
// action button `actionWidth` wide.
function widths(width, actionWidth) {
    const out = preferred.slice()
    const taken = 2 * margin + gap * (out.length + 1) + actionWidth
    let deficit = out.reduce((a, b) => a + b, 0) + taken - width
    for (const i of order) {
        if (deficit <= 0)
            break
        const give = Math.min(deficit, out[i] - minimum[i])
        out[i] -= give
        deficit -= give
    }
    if (deficit > 0)
        out[0] = Math.max(lastResort, out[0] - deficit)
    for (let i = 0; i < out.length && deficit < 0; ++i) {
        const take = Math.min(-deficit, maximum[i] - out[i])
        out[i] += take
        deficit += take
    }
    return out
}
