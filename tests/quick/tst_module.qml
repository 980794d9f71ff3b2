import QtQuick
import QtTest
import BrivelApp

TestCase {
    name: "Module"
    Component { id: placeholder; Placeholder {} }
    function test_loads() {
        const obj = createTemporaryObject(placeholder, null)
        verify(obj !== null)
    }
}
