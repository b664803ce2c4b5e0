' POST scores while another process holds the results file open: the page is refused the file,
' tries again once the other lets go, and lists the result recorded before.
Sub CaseRequest()
    HostRefusalMarker = "refused"
    AskScores "secret"
End Sub

Sub CaseChecks()
    HostCheck "refused the file at first", HostOpenRefusals >= 1
    HostCheck "read", Not HostShows("could not be read")
    HostCheck "Ann Lee listed", HostShows("<td>Ann Lee</td><td>3</td><td>3</td><td>100.0%</td>")
    HostCheck "lock released", Application.Balanced
End Sub
