.pragma library

// Enter and Return press a focused button, as Space does: every button kind of
// the console hands both keys here from its Keys handlers. A held key presses
// once.
function key(button, event) {
    event.accepted = true
    if (!event.isAutoRepeat && button.enabled)
        button.clicked()
}
