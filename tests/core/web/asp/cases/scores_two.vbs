' POST scores with the right password after Ann Lee (3 of 3) and Bob (1 of 3).
Sub CaseRequest()
    AskScores "secret"
End Sub

Sub CaseChecks()
    HostCheck "accepted", Not HostShows("The password is not correct.")
    HostCheck "table", HostShows("<table")
    HostCheck "Ann Lee listed", HostShows("<td>Ann Lee</td><td>3</td><td>3</td><td>100.0%</td>")
    HostCheck "Bob listed", HostShows("<td>Bob</td><td>1</td><td>3</td><td>33.3%</td>")
    HostCheck "answers listed", HostShows("<td>1: A  2: C  3: ABD</td>") And HostShows("<td>1:   2: C  3: A</td>")
    HostCheck "exam id listed", HostShows("<td>" & Server.HTMLEncode(id) & "</td>")
    HostCheck "average", HostShows("Results: 2.  Average score: 66.7%.")
    HostCheck "two rows", HostTimesShown("<tr><td>") = 2
    HostCheck "nothing written", HostWrites = 0
    HostCheck "lock released", Application.Balanced
End Sub
