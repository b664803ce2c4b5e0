' POST scores with the right password after the hostile and the forging names.
Sub CaseRequest()
    AskScores "secret"
End Sub

Sub CaseChecks()
    HostCheck "hostile name encoded", HostShows("<td>" & HostileNameShown() & "</td><td>3</td><td>3</td>")
    HostCheck "forging name encoded, whole", HostShows("<td>" & Server.HTMLEncode(ForgingName()) & "</td><td>0</td><td>3</td>")
    HostCheck "no script tag", Not HostShows("<script>")
    HostCheck "two rows", HostTimesShown("<tr><td>") = 2
    HostCheck "average", HostShows("Results: 2.  Average score: 50.0%.")
End Sub
