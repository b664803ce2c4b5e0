' POST on a page that mails, with a line break in the name: it cannot reach the mail headers.
Sub CaseRequest()
    SubmitExam HostileName(), "A", "C", "ABD"
End Sub

Sub CaseChecks()
    HostCheck "one mail sent", HostMailSent = 1
    If HostMailSent = 1 Then
        HostCheck "no line break in the subject", InStr(HostLastMail.Subject, vbCr) = 0 And InStr(HostLastMail.Subject, vbLf) = 0
        HostCheck "name whole in the body", InStr(HostLastMail.TextBody, "Student: " & HostileName()) > 0
    End If
End Sub
